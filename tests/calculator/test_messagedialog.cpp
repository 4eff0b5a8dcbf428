// The calculator's message dialog as the user sees it.
#include "calculator/MessageDialog.h"
#include "platform/app/DesignFont.h"
#include "support/LiteralText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(MessageDialog, IsInTheDesignFontWithAnOkButtonAndShowsTheMessageAsWritten)
{
    // An empty hook makes Show use the real message box, which the timers below answer.
    MessageDialog::SetHook({});
    QWidget owner;
    // The owner gets an unrelated font, so the check below shows the label takes the design font
    // rather than the owner's.
    owner.setFont(QFont(QStringLiteral("Courier"), 20));
    QTemporaryDir folder;
    const QString hostile = LiteralText::Hostile(folder.path());
    QFont shown;
    QString text;
    ::testing::AssertionResult written = ::testing::AssertionFailure();
    // A zero-delay timer fires once the modal loop inside Show is running. It reads the box's
    // label and text, then clicks OK to end Show.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        shown = label->font();
        written = LiteralText::ShowsAsWritten(*label);
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    // Closes any modal still open after five seconds, so a box the first timer missed cannot hang
    // the test.
    QTimer::singleShot(5000, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    // Qt looks for markup in the first line only.
    const int result = MessageDialog::Show(&owner,
        hostile + QStringLiteral(" is too high\r\n and will be adjusted automatically."), mtError,
        { mbOK });
    EXPECT_EQ(result, mrOk);
    // The CRLF in the message comes back as a single newline.
    EXPECT_EQ(text, hostile + QStringLiteral(" is too high\n and will be adjusted automatically."));
    EXPECT_TRUE(written);
    EXPECT_EQ(shown.family(), DesignFont().family());
    EXPECT_EQ(shown.pixelSize(), DesignFont().pixelSize());
}

} // namespace
