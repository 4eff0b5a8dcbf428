#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

// While it lives, closes every pop-up and modal window still open ten
// seconds after it was made and fails the test: a window that should have
// closed cannot hang the test.
class ModalWatchdog
{
public:
    ModalWatchdog()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            ADD_FAILURE() << "windows still open after ten seconds";
            for (int i = 0; i < 20; ++i) {
                QWidget *open = QApplication::activePopupWidget();
                if (!open)
                    open = QApplication::activeModalWidget();
                if (!open)
                    break;
                open->hide();
            }
        });
        m_timer.start(10000);
    }

private:
    QTimer m_timer;
};
