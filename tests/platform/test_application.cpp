#include "platform/app/Application.h"
#include "platform/app/DesignFont.h"
#include "platform/app/Exception.h"
#include "support/LiteralText.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

PENWICK_DECLARE_EXCEPTION(ETestError, Exception)

class RecordingSink : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Application::setErrorSink([this](const QString &title, const QString &message) {
            titles << title;
            messages << message;
        });
    }
    void TearDown() override { Application::setErrorSink({}); }

    QStringList titles;
    QStringList messages;
};

TEST_F(RecordingSink, GuardShowsTheMessageOnceAndReportsFailure)
{
    EXPECT_FALSE(Application::guard([] { throw ETestError("Disk is full."); }));
    EXPECT_TRUE(Application::guard([] {}));
    EXPECT_EQ(messages, QStringList { "Disk is full." });
    EXPECT_EQ(titles.size(), 1);
}

TEST_F(RecordingSink, ForeignExceptionsShowTheirText)
{
    Application::guard([] { throw std::runtime_error("bad thing"); });
    Application::guard([] { throw 42; });
    EXPECT_EQ(messages, (QStringList { "bad thing", "Unknown error." }));
}

// Messages quote file names and files' text: markup in them is shown as
// written, in the design font, and the user can select it (a path or an
// address to copy).
TEST(ErrorBox, ShowsSelectablePlainTextInTheDesignFont)
{
    Application::setErrorSink({});
    QTemporaryDir folder;
    const QString message = QStringLiteral("Disk is full: ") + LiteralText::Hostile(folder.path());
    QFont shown;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    Qt::TextInteractionFlags flags;
    bool seen = false;
    ::testing::AssertionResult written = ::testing::AssertionFailure();
    // Looks at the box once it runs, then answers it; bounded by a timeout.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = true;
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        shown = label->font();
        format = label->textFormat();
        flags = label->textInteractionFlags();
        written = LiteralText::ShowsAsWritten(*label);
        text = box->text();
        box->accept();
    });
    QTimer::singleShot(5000, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    Application::guard([&] { throw ETestError(message); });
    ASSERT_TRUE(seen);
    EXPECT_EQ(text, message);
    EXPECT_TRUE(written);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_TRUE(flags.testFlag(Qt::TextSelectableByMouse));
    EXPECT_EQ(shown.family(), DesignFont().family());
    EXPECT_EQ(shown.pixelSize(), DesignFont().pixelSize());
}

TEST(ExceptionKind, NamesItsClass)
{
    ETestError error("x");
    const Exception &base = error;
    EXPECT_EQ(base.className(), "ETestError");
    EXPECT_EQ(base.message(), "x");
}

TEST(ErrorTitle, IsTheExecutableNameLowerCasedAfterItsFirstLetter)
{
    struct Case
    {
        const char *path;
        const char *title;
    };
    const Case cases[] = {
        { "/opt/penwick/penwick", "penwick" },
        { "/opt/penwick/PENWICK.BIN", "Penwick" },
        { "/opt/pen.wick/PenWick", "Penwick" },
        { "./pEnWiCk.x86_64", "penwick" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Application::titleOf(QString::fromUtf8(c.path)).toStdString(), c.title);
    }
    EXPECT_EQ(
        Application::errorTitle(), Application::titleOf(QCoreApplication::applicationFilePath()));
}

} // namespace
