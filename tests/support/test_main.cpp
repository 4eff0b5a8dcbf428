// Test entry: every test program gets one QApplication on the offscreen
// platform, so widget tests and pure tests share one binary per folder.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The tests' own font configuration, also for the programs they start:
    // what they measure must not follow the user's font settings.
    qputenv("FONTCONFIG_FILE", PENWICK_TEST_FONTCONFIG);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
