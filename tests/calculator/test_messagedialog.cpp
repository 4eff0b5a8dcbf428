// The calculator's message dialog as the user sees it.
#include "calculator/MessageDialog.h"
#include "platform/app/DesignFont.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(MessageDialog, IsInTheDesignFontWithAnOkButton)
{
    MessageDialog::SetHook({});
    QWidget owner;
    owner.setFont(QFont(QStringLiteral("Courier"), 20));
    QFont shown;
    QString text;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->font();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    QTimer::singleShot(5000, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    const int result = MessageDialog::Show(&owner,
        QStringLiteral("The Balance is too high\r\n and will be adjusted automatically."), mtError,
        { mbOK });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(
        text, QStringLiteral("The Balance is too high\n and will be adjusted automatically."));
    EXPECT_EQ(shown.family(), DesignFont().family());
    EXPECT_EQ(shown.pixelSize(), DesignFont().pixelSize());
}

} // namespace
