#include "platform/app/Application.h"
#include "platform/shell/UrlOpener.h"

#include "support/FakeLauncher.h"
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QUrl Address(QStringLiteral("http://www.penwick.example/about-us.asp?pnk"));

// The launcher runs beside the user-interface thread: Open returns while it
// still runs, and how it ends is reported afterwards, on this thread: a
// failure as one message that names the address, a success to the caller.
TEST(UrlOpener, ReportsHowTheLauncherEndsOnceAndAfterOpenReturns)
{
    struct Case
    {
        const char *name;
        int exitStatus;
        int messages;
        int opened;
    };
    const Case cases[] = {
        { "no browser it can use (status 3)", 3, 1, 0 },
        { "opened", 0, 0, 1 },
        { "launcher that cannot be started", FakeLauncher::CannotStart, 1, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList messages;
        Application::setErrorSink(
            [&](const QString &, const QString &message) { messages << message; });
        UrlOpener::SetHandler(nullptr);
        const FakeLauncher launcher(c.exitStatus);
        int opened = 0;

        UrlOpener::Open(Address, [&] { ++opened; });
        if (c.exitStatus != FakeLauncher::CannotStart) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !launcher.Calls().isEmpty(); }));
            EXPECT_EQ(launcher.Calls(), QStringList { Address.toString() });
            EXPECT_TRUE(messages.isEmpty()) << "the launcher has not ended yet";
            EXPECT_EQ(opened, 0);
        }
        launcher.Release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() + opened > 0; }));
        QTest::qWait(100); // room for a second report, which must not come
        ASSERT_EQ(messages.size(), c.messages);
        EXPECT_EQ(opened, c.opened);
        if (c.messages > 0) {
            EXPECT_TRUE(messages[0].endsWith("\n\n" + Address.toString()))
                << messages[0].toStdString();
        }
        Application::setErrorSink({});
    }
}

} // namespace
