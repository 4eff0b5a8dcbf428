#include "platform/app/Application.h"
#include "platform/app/TerminationSignals.h"
#include "platform/shell/UrlOpener.h"

#include "support/FileBytes.h"
#include "support/ModalWatchdog.h"
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace {

// Notes in a log each window of the test as it hides.
class HideLog : public QObject
{
public:
    explicit HideLog(QStringList &log)
        : m_log(log)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            m_log << watched->objectName();
        return false;
    }

private:
    QStringList &m_log;
};

// A dialog whose close box does nothing, as a box without an escape button.
class StubbornDialog : public QDialog
{
protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

class TerminationSignalsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TerminationSignals::Install();
        TerminationSignals::Forget();
    }
    void TearDown() override
    {
        TerminationSignals::Forget();
        Application::setUnattended(false);
    }
};

// Whatever the user has open when the signal comes (a menu, modal dialogs
// one over another, a dialog that refuses its close box) is closed, the
// innermost first, and only then is the program closed.
TEST_F(TerminationSignalsTest, WhatIsOpenClosesInnermostFirstThenTheProgram)
{
    enum Kind { Dialog, Stubborn, Menu };
    struct Case
    {
        const char *name;
        std::vector<Kind> layers; // from the bottom up
        QStringList closes;
    };
    const Case cases[] = {
        { "nothing open", {}, { "program" } },
        { "a modal dialog", { Dialog }, { "layer0", "program" } },
        { "a dialog over a dialog", { Dialog, Dialog }, { "layer1", "layer0", "program" } },
        { "a menu", { Menu }, { "layer0", "program" } },
        { "a menu over a dialog", { Dialog, Menu }, { "layer1", "layer0", "program" } },
        { "a dialog that refuses its close box", { Stubborn }, { "layer0", "program" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TerminationSignals::Forget();
        const ModalWatchdog watchdog;
        QStringList log;
        HideLog hides(log);
        bool closed = false;
        TerminationSignals termination([&] {
            log << QStringLiteral("program");
            closed = true;
            return true;
        });
        std::vector<std::unique_ptr<QWidget>> windows;

        // Each layer opens inside the one below it, a dialog in its own
        // modal loop; the signal comes once the top one is up.
        std::function<void(size_t)> open = [&](size_t i) {
            if (i == c.layers.size()) {
                std::raise(SIGTERM);
                return;
            }
            if (c.layers[i] == Menu) {
                auto *menu = new QMenu;
                menu->addAction(QStringLiteral("Item"));
                windows.emplace_back(menu);
            } else {
                windows.emplace_back(c.layers[i] == Stubborn ? new StubbornDialog : new QDialog);
            }
            QWidget *window = windows.back().get();
            window->setObjectName(QStringLiteral("layer%1").arg(i));
            window->installEventFilter(&hides);
            if (auto *menu = qobject_cast<QMenu *>(window)) {
                menu->popup(QPoint(100, 100));
                open(i + 1);
            } else {
                QTimer::singleShot(0, window, [&open, i] { open(i + 1); });
                static_cast<QDialog *>(window)->exec();
            }
        };
        open(0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }));
        EXPECT_EQ(log, c.closes);
        EXPECT_TRUE(termination.Acted());
        EXPECT_EQ(TerminationSignals::Received(), SIGTERM);
        for (const auto &window : windows)
            EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    }
}

// A signal that comes while no event loop runs (during start-up) waits for
// the first one; a program with nothing to close yet is asked again until it
// closes, and then no more.
TEST_F(TerminationSignalsTest, ASignalDuringStartUpClosesTheProgramOnceItCan)
{
    std::raise(SIGINT);
    EXPECT_EQ(TerminationSignals::Received(), SIGINT);
    int asked = 0;
    const TerminationSignals termination([&] { return ++asked == 2; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return termination.Acted(); }));
    QTest::qWait(200);
    EXPECT_EQ(asked, 2);
}

// Once closing on a signal, a handled error is a line on the standard error
// stream instead of a box nobody may answer.
TEST_F(TerminationSignalsTest, ErrorsWhileClosingOnASignalGoToTheErrorStream)
{
    bool closed = false;
    const TerminationSignals termination([&] {
        closed = true;
        ::testing::internal::CaptureStderr();
        Application::handleException(std::runtime_error("The settings file cannot be written."));
        return true;
    });
    // A box would wait for an answer.
    const ModalWatchdog watchdog;
    std::raise(SIGHUP);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }));
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("The settings file cannot be written."), std::string::npos) << written;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The cases below run in a process of their own, started afresh: they end
// it, or set handlers the test process must not keep.
class TerminationSignalsProcess : public ::testing::Test
{
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(TerminationSignalsProcess, ASecondSignalEndsTheProcessAtOnceByItsDefaultAction)
{
    EXPECT_EXIT(
        {
            TerminationSignals::Install();
            std::raise(SIGTERM);
            if (TerminationSignals::Received() != SIGTERM)
                _exit(3);
            std::raise(SIGINT);
            _exit(0);
        },
        ::testing::KilledBySignal(SIGINT), "");
}

TEST_F(TerminationSignalsProcess, AClosedProgramEndsByTheSignalThatAskedForTheClose)
{
    EXPECT_EXIT(
        {
            TerminationSignals::Install();
            std::raise(SIGHUP);
            TerminationSignals::EndBy(TerminationSignals::Received());
        },
        ::testing::KilledBySignal(SIGHUP), "");
}

// nohup and background jobs start a program with signals ignored: they stay
// ignored, neither noted nor fatal.
TEST_F(TerminationSignalsProcess, SignalsIgnoredAtTheStartStayIgnored)
{
    EXPECT_EXIT(
        {
            std::signal(SIGHUP, SIG_IGN);
            std::signal(SIGINT, SIG_IGN);
            TerminationSignals::Install();
            for (int i = 0; i < 2; ++i) {
                std::raise(SIGHUP);
                std::raise(SIGINT);
            }
            if (TerminationSignals::Received() != 0)
                _exit(3);
            std::raise(SIGTERM);
            _exit(TerminationSignals::Received() == SIGTERM ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}

// The descriptors open in process `pid`, each with what it refers to.
std::map<int, QString> openDescriptors(const QString &pid = QStringLiteral("self"))
{
    std::map<int, QString> open;
    const QDir folder(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString &name : folder.entryList(QDir::Files | QDir::System)) {
        open[name.toInt()] = QFile::symLinkTarget(folder.filePath(name));
    }
    return open;
}

// The bits of the three signals in a mask line of /proc/<pid>/status.
quint64 terminationBits(const QString &status, const char *line)
{
    const QRegularExpression pattern(
        QStringLiteral("^%1:\\s*([0-9a-f]+)$").arg(line), QRegularExpression::MultilineOption);
    const quint64 mask = pattern.match(status).captured(1).toULongLong(nullptr, 16);
    const quint64 three = (1ull << (SIGTERM - 1)) | (1ull << (SIGINT - 1)) | (1ull << (SIGHUP - 1));
    return mask & three;
}

// The browser launcher, started once the handlers are set, gets the signal
// mask and the ignored signals the program started with, and none of the
// pipe's descriptors. Ends the process: 0 when all holds.
[[noreturn]] void launchTheBrowserAfterInstalling()
{
    const auto fail = [](const std::string &why) {
        std::fprintf(stderr, "%s\n", why.c_str());
        _exit(1);
    };
    const QString before = QString::fromLatin1(ReadAll(QStringLiteral("/proc/self/status")));
    const std::map<int, QString> openBefore = openDescriptors();
    TerminationSignals::Install();
    QStringList pipes;
    for (const auto &[fd, target] : openDescriptors()) {
        if (openBefore.count(fd))
            continue;
        if (!(fcntl(fd, F_GETFD) & FD_CLOEXEC))
            fail("descriptor " + std::to_string(fd) + " is not closed on exec");
        pipes << target;
    }
    if (pipes.size() != 2)
        fail("expected the two ends of one pipe, found " + pipes.join(' ').toStdString());

    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("launcher"));
    QFile script(dir.filePath(QStringLiteral("xdg-open")));
    script.open(QIODevice::WriteOnly);
    script.write(QStringLiteral("#!/bin/sh\n"
                                "{ cat /proc/$$/status; ls -l /proc/$$/fd; } >'%1.part'\n"
                                "mv '%1.part' '%1'\n")
                     .arg(out)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(dir.path()) + ':' + qgetenv("PATH"));
    Application::setErrorSink([&](const QString &, const QString &message) {
        fail("the launcher failed: " + message.toStdString());
    });
    UrlOpener::Open(QUrl(QStringLiteral("https://example.com/")));
    if (!QTest::qWaitFor([&] { return QFile::exists(out); }, 10000))
        fail("the launcher did not run");
    const QString launched = QString::fromLatin1(ReadAll(out));

    if (terminationBits(launched, "SigBlk") != terminationBits(before, "SigBlk"))
        fail("the launcher's blocked signals differ:\n" + launched.toStdString());
    if (terminationBits(launched, "SigIgn") != terminationBits(before, "SigIgn"))
        fail("the launcher's ignored signals differ:\n" + launched.toStdString());
    for (const QString &pipe : pipes) {
        if (launched.contains(pipe))
            fail("the launcher holds " + pipe.toStdString() + ":\n" + launched.toStdString());
    }
    _exit(0);
}

TEST_F(TerminationSignalsProcess, TheBrowserLauncherInheritsNeitherAChangedMaskNorThePipe)
{
    EXPECT_EXIT(launchTheBrowserAfterInstalling(), ::testing::ExitedWithCode(0), "");
}

} // namespace
