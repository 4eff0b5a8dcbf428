#include "platform/settings/IniFile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Qt sets the C library's locale from the user's, so the C library's number
// formatting writes a German decimal comma. Float settings are written in
// the program's own separator, whatever the C library's locale.
TEST(IniFileFloatsUnderTheUsersLocale, ReadBackWhatWasWritten)
{
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not generated (tools/install-deps.sh does)";
    const QChar savedSeparator = IniFile::DecimalSeparator();
    struct Case
    {
        QChar separator;
        double value;
        const char *text;
    };
    const Case cases[] = {
        { u',', 2100, "2100" },
        { u',', 17.9, "17,9" },
        { u',', 2.5, "2,5" },
        { u',', 0.001, "0,001" },
        { u',', 1e20, "1E20" },
        { u'.', 17.9, "17.9" },
    };
    for (const Case &c : cases) {
        IniFile::SetDecimalSeparator(c.separator);
        const QString text = IniFile::FormatFloat(c.value);
        EXPECT_EQ(text.toStdString(), c.text);
        double back = 0;
        EXPECT_TRUE(IniFile::TryParseFloat(text, back)) << c.text;
        EXPECT_EQ(back, c.value) << c.text;
    }
    IniFile::SetDecimalSeparator(savedSeparator);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

} // namespace
