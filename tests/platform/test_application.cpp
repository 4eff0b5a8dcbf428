#include "platform/app/Application.h"
#include "platform/app/DesignFont.h"
#include "platform/app/Exception.h"
#include "support/LiteralText.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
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

// The box shown for a message, found once it runs, and what a test reads
// of it before answering it with the Return key.
struct ShownBox
{
    bool seen = false;
    QWidget *parent = nullptr;
    QRect available;
    QRect frame;
    QRect button;
    QFont font;
    QString text;
    Qt::TextInteractionFlags flags;
    ::testing::AssertionResult written = ::testing::AssertionFailure();
    // The text's laid-out size, and the part of it the box shows at once or
    // by scrolling.
    QSize laidOut;
    QSize reachable;
};

ShownBox ShowErrorBox(const QString &message)
{
    ShownBox shown;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        const auto *text = box ? box->findChild<QTextEdit *>(QStringLiteral("message")) : nullptr;
        if (!text)
            return;
        shown.seen = true;
        shown.parent = box->parentWidget();
        shown.available = box->screen()->availableGeometry();
        shown.frame = box->frameGeometry();
        if (const auto *ok = box->findChild<QAbstractButton *>())
            shown.button = QRect(ok->mapToGlobal(QPoint()), ok->size());
        shown.font = text->font();
        shown.text = text->toPlainText();
        shown.flags = text->textInteractionFlags();
        shown.written = LiteralText::ShowsAsWritten(*text, message);
        shown.laidOut = text->document()->size().toSize();
        shown.reachable = text->viewport()->size()
            + QSize(text->horizontalScrollBar()->maximum(), text->verticalScrollBar()->maximum());
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTimer::singleShot(5000, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    Application::guard([&] { throw ETestError(message); });
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Return did not answer the box";
    return shown;
}

// Messages quote file names and files' text: markup in them is shown as
// written, in the design font, and the user can select it (a path or an
// address to copy). The box stands over the active window.
TEST(ErrorBox, ShowsSelectablePlainTextInTheDesignFont)
{
    Application::setErrorSink({});
    QWidget window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTemporaryDir folder;
    const QString message = QStringLiteral("Disk is full: ") + LiteralText::Hostile(folder.path());
    const ShownBox shown = ShowErrorBox(message);
    ASSERT_TRUE(shown.seen);
    EXPECT_EQ(shown.parent, &window);
    EXPECT_EQ(shown.text, message);
    EXPECT_TRUE(shown.written);
    EXPECT_TRUE(shown.flags.testFlag(Qt::TextSelectableByMouse));
    EXPECT_FALSE(shown.flags.testFlag(Qt::TextEditable));
    EXPECT_EQ(shown.font.family(), DesignFont().family());
    EXPECT_EQ(shown.font.pixelSize(), DesignFont().pixelSize());
}

// A word longer than a line (a title, a path or an address without a space)
// breaks anywhere: the box stays within the screen's available area, with
// its button on the screen and all of its text there to read.
TEST(ErrorBox, ALongWordBreaksAndTheBoxStaysOnTheScreen)
{
    Application::setErrorSink({});
    const QString message
        = QStringLiteral("Chapter 6 \"%1\" cannot be played: it holds no picture.")
              .arg(QString(5000, QLatin1Char('W')));
    const ShownBox shown = ShowErrorBox(message);
    ASSERT_TRUE(shown.seen);
    EXPECT_EQ(shown.text, message);
    EXPECT_LE(shown.frame.width(), shown.available.width());
    EXPECT_TRUE(shown.available.contains(shown.frame))
        << "box " << shown.frame.x() << ',' << shown.frame.y() << ' ' << shown.frame.width() << 'x'
        << shown.frame.height() << " on " << shown.available.width() << 'x'
        << shown.available.height();
    EXPECT_TRUE(shown.available.contains(shown.button));
    EXPECT_LE(shown.laidOut.width(), shown.reachable.width());
    EXPECT_LE(shown.laidOut.height(), shown.reachable.height());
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
