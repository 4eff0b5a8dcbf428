#pragma once

#include "platform/report/ReportPageView.h"
#include "platform/report/ReportPreviewForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Stands in for the user of a modal report preview: once a preview is shown
// and its first print job has run, runs `step` on it and closes it. Gives up after ten seconds,
// closing any modal window, so a preview that never opens cannot hang the test. Call it before the
// command that opens the preview.
inline void whenPreviewOpens(
    std::function<void(ReportPreviewForm &)> step = [](ReportPreviewForm &) {})
{
    auto *timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, step] {
        auto *form = qobject_cast<ReportPreviewForm *>(QApplication::activeModalWidget());
        if (form && form->isVisible() && (form->PageView()->PageCount() > 0 || form->JobFailed())) {
            timer->stop();
            step(*form);
            form->close();
        } else if (clock->elapsed() > 10000) {
            timer->stop();
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            ADD_FAILURE() << "no report preview opened";
        } else {
            return;
        }
        timer->deleteLater();
    });
    timer->start(20);
}
