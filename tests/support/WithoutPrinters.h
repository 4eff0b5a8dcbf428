#pragma once

// A test that needs a machine without printers runs its body in a child
// process of its test program whose print system is empty, whatever this
// machine has installed: no CUPS server to ask (CUPS_SERVER names a socket
// nothing listens on), no client.conf and no lpoptions, the system's or the
// user's (CUPS_SERVERROOT and HOME name an empty folder), no PRINTER or
// LPDEST. Qt's CUPS support asks libcups for the printers afresh each time,
// but libcups reads where its server and its files are only once per thread,
// at its first call: an emptied environment takes hold only in a new
// process.
//
//     TEST(Suite, Name)
//     {
//         RUN_WITHOUT_PRINTERS();
//         ... checks, run in the child ...
//     }

#include <QCoreApplication>
#include <QDir>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace WithoutPrinters {

inline const char *const ChildMark = "PENWICK_TEST_WITHOUT_PRINTERS";

inline bool InChild()
{
    return qEnvironmentVariableIsSet(ChildMark);
}

// Runs the current test again, alone, in a child process with the empty print
// system, and fails where the child fails.
inline void RunThisTest()
{
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name
        = QStringLiteral("%1.%2").arg(QLatin1String(test->test_suite_name()), test->name());
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(ChildMark), QStringLiteral("1"));
    env.insert(QStringLiteral("CUPS_SERVER"), empty.filePath(QStringLiteral("no-cupsd.sock")));
    env.insert(QStringLiteral("CUPS_SERVERROOT"), empty.path());
    env.insert(QStringLiteral("HOME"), empty.path());
    env.remove(QStringLiteral("PRINTER"));
    env.remove(QStringLiteral("LPDEST"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=") + name });
    const bool ended = child.waitForFinished(120000);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_TRUE(ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        << "without printers:\n"
        << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test.")))
        << "the child ran no test " << name.toStdString() << ":\n"
        << output.toStdString();
}

} // namespace WithoutPrinters

// In the test, runs the rest of the test in the child; in the child, makes
// sure the print system is indeed empty.
#define RUN_WITHOUT_PRINTERS()                                                                     \
    do {                                                                                           \
        if (!WithoutPrinters::InChild()) {                                                         \
            WithoutPrinters::RunThisTest();                                                        \
            return;                                                                                \
        }                                                                                          \
        ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull())                                       \
            << "the emptied print system still has a default printer";                             \
    } while (false)
