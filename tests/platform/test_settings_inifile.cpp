/*
 * Checks IniFile, which reads an INI file once on first use, matches sections and keys without
 * regard to case, and rewrites the whole file in a fixed layout on each write. Writes use CRLF
 * line ends, a blank line after each section and Windows-1252 text. Each test writes raw bytes
 * into a SettingsFolder, opens an IniFile on the path, then checks the values returned or the
 * exact file bytes. The static helpers are also checked: the file-extension helper, integer and
 * float text parsing, float formatting, and a decimal separator set on the class itself.
 * SeparatorGuard and FileSizeCap put the shared state they change back when they go out of scope.
 */
#include "platform/settings/IniFile.h"
#include "support/FifoGuard.h"
#include "support/SettingsFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>

namespace {

// The default passed to reads; it differs from every value in the test files, the empty one
// included.
const QString Missing = QStringLiteral("<default>");

// Converts the text to std::string so that gtest prints it readably when a check fails.
std::string str(const QString &text)
{
    return text.toStdString();
}

// Restores the decimal separator a test replaces.
class SeparatorGuard
{
public:
    // The separator belongs to the class, not to an instance, so without this guard a changed
    // separator would carry into later tests.
    explicit SeparatorGuard(QChar separator)
        : m_saved(IniFile::DecimalSeparator())
    {
        IniFile::SetDecimalSeparator(separator);
    }
    ~SeparatorGuard() { IniFile::SetDecimalSeparator(m_saved); }

private:
    QChar m_saved;
};

} // namespace

// Only the last path component's last extension is replaced, so "penwick.tar.gz" becomes
// "penwick.tar.ini". Dots in folder names are ignored, and a name without an extension just gets
// one added.
TEST(IniFileName, ExtensionOfTheLastPathComponentIsReplaced)
{
    struct Case
    {
        const char *path;
        const char *expected;
    };
    const Case cases[] = {
        { "penwick", "penwick.ini" },
        { "/opt/penwick/penwick", "/opt/penwick/penwick.ini" },
        { "a.b/penwick.bin", "a.b/penwick.ini" },
        { "a.b/penwick", "a.b/penwick.ini" },
        { "/usr/bin/penwick.tar.gz", "/usr/bin/penwick.tar.ini" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(str(IniFile::ChangeFileExt(QString::fromUtf8(c.path), QStringLiteral(".ini"))),
            c.expected);
    }
}

// Each case also checks that ValueExists agrees with whether ReadString fell back to the default.
TEST(IniFileReading, LinesAreMatchedByTheFileRules)
{
    struct Case
    {
        const char *name;
        QByteArray file;
        const char *section;
        const char *key;
        const char *expected; // nullptr: the default
    };
    // When the same key or the same section name appears twice, the first one wins. Text is
    // trimmed around brackets, keys and values, but not inside a value. Only the first equals sign
    // splits a line. CR, LF and CRLF all end a line. Lines before the first section, lines without
    // an equals sign and lines starting with a semicolon give no key.
    const Case cases[] = {
        { "lower-case section and key", "[mainform]\r\nsaved=1\r\n", "MainForm", "Saved", "1" },
        { "first duplicate key wins", "[S]\r\nk=first\r\nK=second\r\n", "S", "k", "first" },
        { "first duplicate section wins", "[S]\r\nk=first\r\n[s]\r\nk=second\r\n", "S", "k",
            "first" },
        { "white space trimmed", "  [ S ]  \r\n\t key = a b \t\r\n", "S", "key", "a b" },
        { "value keeps later equals signs", "[S]\r\nk=a=b\r\n", "S", "k", "a=b" },
        { "LF line ends", "[S]\nk=lf\n", "S", "k", "lf" },
        { "CR line ends", "[S]\rk=cr\r", "S", "k", "cr" },
        { "no final line end", "[S]\r\nk=last", "S", "k", "last" },
        { "empty value", "[S]\r\nk=\r\n", "S", "k", "" },
        { "line before first section dropped", "k=orphan\r\n[S]\r\n", "S", "k", nullptr },
        { "line without equals is no key", "[S]\r\nk\r\n", "S", "k", nullptr },
        { "comment is no key", "[S]\r\n;k=1\r\n", "S", ";k", nullptr },
        { "missing section", "[S]\r\nk=1\r\n", "T", "k", nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFolder folder;
        folder.write(c.file);
        IniFile ini(folder.path());
        const QString value
            = ini.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), Missing);
        // A null expectation means the read must return the Missing default.
        EXPECT_EQ(str(value), c.expected ? c.expected : str(Missing));
        EXPECT_EQ(ini.ValueExists(QString::fromUtf8(c.section), QString::fromUtf8(c.key)),
            c.expected != nullptr);
    }
}

// A byte order mark selects UTF-8, UTF-16 LE or UTF-16 BE; without a mark the bytes are read as
// Windows-1252.
TEST(IniFileReading, EncodingFollowsTheByteOrderMark)
{
    struct Case
    {
        const char *name;
        QByteArray file;
        QString expected;
    };
    const Case cases[] = {
        { "UTF-8 with mark", QByteArray("\xEF\xBB\xBF[S]\r\nk=caf\xC3\xA9\r\n"),
            QStringLiteral("caf\u00e9") },
        { "UTF-16 LE with mark", QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0\xE9\0\xAC\x20", 20),
            QStringLiteral("\u00e9\u20ac") },
        { "UTF-16 BE with mark", QByteArray("\xFE\xFF\0[\0S\0]\0\r\0\n\0k\0=\0\xE9\x20\xAC", 20),
            QStringLiteral("\u00e9\u20ac") },
        { "Windows-1252 without mark", QByteArray("[S]\r\nk=caf\xE9 \x80\x96\r\n"),
            QStringLiteral("caf\u00e9 \u20ac\u2013") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFolder folder;
        folder.write(c.file);
        IniFile ini(folder.path());
        EXPECT_EQ(str(ini.ReadString(QStringLiteral("S"), QStringLiteral("k"), Missing)),
            str(c.expected));
    }
}

// The first write rebuilds the file from what was parsed. Comments, blank lines, lines before the
// first section and the byte order mark are dropped. The key is replaced in the first matching
// section, spelled the way the writer spells it. The later duplicate section is kept as it was,
// and a new section is appended at the end.
TEST(IniFileWriting, FirstWriteDropsCommentsAndNormalisesTheLayout)
{
    SettingsFolder folder;
    folder.write("\xEF\xBB\xBF"
                 "; written by hand\n"
                 "stray=1\n"
                 "[mainform]\n"
                 "\n"
                 "saved = 1\n"
                 "; placement\n"
                 "left=5\n"
                 "\n\n"
                 "[Other]\n"
                 "name=caf\xC3\xA9\n"
                 "loose line\n"
                 "[MAINFORM]\n"
                 "left=99\n");
    IniFile ini(folder.path());
    // "Left" matches "left=5" in the first [mainform] section, because names are compared without
    // regard to case.
    ini.WriteInteger(QStringLiteral("MainForm"), QStringLiteral("Left"), 7);
    ini.WriteInteger(QStringLiteral("New"), QStringLiteral("Key"), -3);

    // Comments, blank lines, the stray line and the mark are gone; the key is
    // replaced in place with the writer's spelling, the duplicate section stays
    // as it was, the new section comes last, and the text is Windows-1252.
    EXPECT_EQ(folder.read().toStdString(),
        "[mainform]\r\n"
        "saved=1\r\n"
        "Left=7\r\n"
        "\r\n"
        "[Other]\r\n"
        "name=caf\xE9\r\n"
        "loose line\r\n"
        "\r\n"
        "[MAINFORM]\r\n"
        "left=99\r\n"
        "\r\n"
        "[New]\r\n"
        "Key=-3\r\n"
        "\r\n");
    EXPECT_EQ(ini.WriteCount(), 2);
}

// Reading a file that does not exist creates nothing. Each section is placed where it was first
// written, and later writes add their keys to it.
TEST(IniFileWriting, SectionsAppearInTheOrderOfTheirFirstWrite)
{
    SettingsFolder folder;
    IniFile ini(folder.path());
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("MainForm"), QStringLiteral("Saved")));
    EXPECT_FALSE(QFileInfo::exists(folder.path())) << "reading creates no file";

    ini.WriteBool(QStringLiteral("MainForm"), QStringLiteral("Maximized"), false);
    ini.WriteInteger(QStringLiteral("102070"), QStringLiteral("Height"), 800);
    ini.WriteBool(QStringLiteral("MainForm"), QStringLiteral("Saved"), true);
    // The text 17.9 shows that a point is the separator in force in this test.
    ini.WriteFloat(QStringLiteral("Calc"), QStringLiteral("edtAPR.Value"), 17.9);
    ini.WriteString(QStringLiteral("Calc"), QStringLiteral("cbx.Checked"), QStringLiteral("True"));

    EXPECT_EQ(folder.read().toStdString(),
        "[MainForm]\r\nMaximized=0\r\nSaved=1\r\n\r\n"
        "[102070]\r\nHeight=800\r\n\r\n"
        "[Calc]\r\nedtAPR.Value=17.9\r\ncbx.Checked=True\r\n"
        "\r\n");
    EXPECT_EQ(ini.WriteCount(), 5);
}

// After the first read, changes made on disk are ignored; the next write replaces the file with
// the copy held in memory plus the new key.
TEST(IniFileWriting, FileIsReadOnceAndReplacedWholeByTheNextWrite)
{
    SettingsFolder folder;
    folder.write("[S]\r\na=1\r\n");
    IniFile ini(folder.path());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("a"), 0), 1);

    folder.write("[S]\r\na=2\r\n[Other]\r\nb=3\r\n");
    // Still 1, because the changed file is not read again.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("a"), 0), 1);
    ini.WriteInteger(QStringLiteral("S"), QStringLiteral("c"), 4);
    EXPECT_EQ(folder.read().toStdString(), "[S]\r\na=1\r\nc=4\r\n\r\n");
}

// A name or value that would add a line, a section or a comment is refused with EIniFileError
// before anything is written, so the file stays the same and WriteCount stays 0.
TEST(IniFileWriting, NamesThatWouldChangeTheFileStructureAreRefused)
{
    struct Case
    {
        const char *name;
        QString section;
        QString key;
        QString value;
    };
    const Case cases[] = {
        { "equals sign in key", QStringLiteral("S"), QStringLiteral("a=b"), QStringLiteral("1") },
        { "key starting a comment", QStringLiteral("S"), QStringLiteral(";a"),
            QStringLiteral("1") },
        { "key starting a section", QStringLiteral("S"), QStringLiteral("[a"),
            QStringLiteral("1") },
        { "empty key", QStringLiteral("S"), QString(), QStringLiteral("1") },
        { "line break in value", QStringLiteral("S"), QStringLiteral("a"),
            QStringLiteral("1\r\n[Injected]") },
        { "line break in section", QStringLiteral("S]\n[T"), QStringLiteral("a"),
            QStringLiteral("1") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFolder folder;
        folder.write("[S]\r\nkeep=1\r\n");
        IniFile ini(folder.path());
        EXPECT_THROW(ini.WriteString(c.section, c.key, c.value), EIniFileError);
        EXPECT_EQ(folder.read().toStdString(), "[S]\r\nkeep=1\r\n");
        EXPECT_EQ(ini.WriteCount(), 0);
    }
}

// Hex is accepted with a 0x, 0X, $, x or X prefix, up to 32 bits, and wraps into int, so $FFFFFFFF
// gives -1. Decimal text must fit the int range exactly. A sign is accepted only on decimal text,
// and trailing characters make the text fail.
TEST(IniFileValues, IntegerTextRules)
{
    struct Case
    {
        const char *text;
        bool ok;
        int value;
    };
    const Case cases[] = {
        { "0x392", true, 914 },
        { "0X392", true, 914 },
        { "$10", true, 16 },
        { "x10", true, 16 },
        { "X1f", true, 31 },
        { "$FFFFFFFF", true, -1 },
        { "0x7FFFFFFF", true, 2147483647 },
        { "$100000000", false, 0 },
        { "-5", true, -5 },
        { "+7", true, 7 },
        { "007", true, 7 },
        { "2147483647", true, 2147483647 },
        { "-2147483648", true, -2147483647 - 1 },
        { "2147483648", false, 0 },
        { "-2147483649", false, 0 },
        { "abc", false, 0 },
        { "", false, 0 },
        { "0x", false, 0 },
        { "$", false, 0 },
        { "-$10", false, 0 },
        { "1.5", false, 0 },
        { "12abc", false, 0 },
        { "True", false, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The preset value is checked only when parsing succeeds; after a failure its value is not
        // tested.
        int value = 12345;
        EXPECT_EQ(IniFile::TryParseInteger(QString::fromUtf8(c.text), value), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}

// ReadInteger falls back to the default for text that does not parse, including an empty value.
// ReadBool reads an integer: any value other than zero is true, zero is false, and "True" is no
// integer, so it falls back to the default.
TEST(IniFileValues, DirectIntegersAndBooleansFallBackToTheDefault)
{
    SettingsFolder folder;
    folder.write("[102070]\r\nHeight=0x392\r\nWidth=abc\r\nLeft=\r\nTop=-40\r\n"
                 "[MainForm]\r\nMaximized=True\r\nSaved=1\r\nOther=7\r\nZero=0\r\n");
    IniFile ini(folder.path());
    const QString s102070 = QStringLiteral("102070");
    // 0x392 is 3*256 + 9*16 + 2 = 914.
    EXPECT_EQ(ini.ReadInteger(s102070, QStringLiteral("Height"), 800), 914);
    EXPECT_EQ(ini.ReadInteger(s102070, QStringLiteral("Width"), 914), 914);
    EXPECT_EQ(ini.ReadInteger(s102070, QStringLiteral("Left"), 10), 10);
    EXPECT_EQ(ini.ReadInteger(s102070, QStringLiteral("Top"), 10), -40);
    EXPECT_EQ(ini.ReadInteger(s102070, QStringLiteral("Missing"), 10), 10);

    struct Case
    {
        const char *key;
        bool defaultValue;
        bool expected;
    };
    const Case cases[] = {
        { "Maximized", false, false },
        { "Maximized", true, true },
        { "Saved", false, true },
        { "Other", false, true },
        { "Zero", true, false },
        { "Missing", true, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(
            ini.ReadBool(QStringLiteral("MainForm"), QString::fromUtf8(c.key), c.defaultValue),
            c.expected);
    }
}

// FormatFloat writes at most 15 significant digits, so 0.1+0.2 comes out as 0.3. It switches to an
// exponent, written with a capital E, no plus sign and no leading zeros, from 1e15 upward and
// below 1e-4. Negative zero is written as 0.
TEST(IniFileValues, FloatsUseTheGeneralFormWithFifteenDigits)
{
    const SeparatorGuard point(u'.');
    struct Case
    {
        double value;
        const char *text;
    };
    const Case cases[] = {
        { 17.9, "17.9" },
        { 2100, "2100" },
        { 2.5, "2.5" },
        { 0.1, "0.1" },
        { 0.1 + 0.2, "0.3" },
        { 1.0 / 3, "0.333333333333333" },
        { -2.5, "-2.5" },
        { 0, "0" },
        { -0.0, "0" },
        { 0.0001, "0.0001" },
        { 1e-5, "1E-5" },
        { 1.5e-7, "1.5E-7" },
        { 999999999999999, "999999999999999" },
        { 1e15, "1E15" },
        { 1e20, "1E20" },
        { 123456789012345678.0, "1.23456789012346E17" },
        { -1.25e-10, "-1.25E-10" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(str(IniFile::FormatFloat(c.value)), c.text);
        // The text reads back to a value that writes the same text again.
        double back = -1;
        ASSERT_TRUE(IniFile::TryParseFloat(QString::fromUtf8(c.text), back));
        EXPECT_EQ(str(IniFile::FormatFloat(back)), c.text);
    }
}

// Only the current separator is accepted, and a single one at most. There are no thousands
// separators, an exponent needs digits, and 1e999 is refused because it does not fit in a double.
TEST(IniFileValues, FloatTextRules)
{
    struct Case
    {
        char separator;
        const char *text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        { '.', "17.9", true, 17.9 },
        { '.', "-0.5", true, -0.5 },
        { '.', "5.", true, 5 },
        { '.', ".5", true, 0.5 },
        { '.', "1e3", true, 1000 },
        { '.', "1E+3", true, 1000 },
        { '.', "abc", false, 0 },
        { '.', "", false, 0 },
        { '.', ".", false, 0 },
        { '.', "1,5", false, 0 },
        { '.', "1.2.3", false, 0 },
        { '.', "1,000.5", false, 0 },
        { '.', "1e", false, 0 },
        { '.', "1e999", false, 0 },
        { ',', "17,9", true, 17.9 },
        { ',', "17.9", false, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(1, c.separator) + " " + c.text);
        // A fresh guard in each iteration sets the case's separator and restores the old one at
        // the end of the iteration.
        const SeparatorGuard separator(QChar::fromLatin1(c.separator));
        double value = -1;
        EXPECT_EQ(IniFile::TryParseFloat(QString::fromUtf8(c.text), value), c.ok);
        if (c.ok) {
            // EXPECT_DOUBLE_EQ allows a difference of a few units in the last place.
            EXPECT_DOUBLE_EQ(value, c.value);
        }
    }
}

// With a comma separator a stored 17.9 does not parse, so the default is returned. The same value
// is written as 17,9, and lines already in the file are left as they were.
TEST(IniFileValues, CommaSeparatorIsWrittenAndReadBack)
{
    const SeparatorGuard comma(u',');
    SettingsFolder folder;
    folder.write("[Calc]\r\nPoint=17.9\r\n");
    IniFile ini(folder.path());
    EXPECT_EQ(ini.ReadFloat(QStringLiteral("Calc"), QStringLiteral("Point"), -1), -1);
    ini.WriteFloat(QStringLiteral("Calc"), QStringLiteral("Comma"), 17.9);
    EXPECT_EQ(folder.read().toStdString(), "[Calc]\r\nPoint=17.9\r\nComma=17,9\r\n\r\n");
    EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("Calc"), QStringLiteral("Comma"), -1), 17.9);
}

// A folder at the settings path makes reading throw an EFileError whose message contains the path,
// and writing fails too. The failure is not remembered: the next use reads the file again.
TEST(IniFileFailures, UnreadableFileThrowsAndIsReadAgainAtTheNextUse)
{
    SettingsFolder folder;
    ASSERT_TRUE(QDir().mkdir(folder.path()));
    IniFile ini(folder.path());
    try {
        ini.ReadInteger(QStringLiteral("S"), QStringLiteral("a"), 0);
        // FAIL ends the test here if no exception was thrown.
        FAIL() << "a folder at the settings path must not read as a file";
    } catch (const EFileError &error) {
        EXPECT_TRUE(error.message().contains(folder.path())) << str(error.message());
    }
    EXPECT_THROW(ini.WriteInteger(QStringLiteral("S"), QStringLiteral("b"), 2), EFileError);

    ASSERT_TRUE(QDir().rmdir(folder.path()));
    folder.write("[S]\r\na=1\r\n");
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("a"), 0), 1);
    ini.WriteInteger(QStringLiteral("S"), QStringLiteral("b"), 2);
    EXPECT_EQ(folder.read().toStdString(), "[S]\r\na=1\r\nb=2\r\n\r\n");
}

// A FIFO or a device at the settings path would block the read or never end.
TEST(IniFileFailures, FifoOrDeviceAtThePathIsRefusedWithoutBlocking)
{
    // false makes a FIFO at the path and true a symbolic link to /dev/zero. The read must be
    // refused before it starts, because opening a FIFO with no writer blocks and reading /dev/zero
    // never ends.
    for (const bool device : { false, true }) {
        SettingsFolder folder;
        // FifoGuard is created only in the FIFO case, and it is destroyed at the end of each
        // iteration.
        std::unique_ptr<FifoGuard> fifo;
        if (device)
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), folder.path()));
        else
            fifo = std::make_unique<FifoGuard>(folder.path());
        IniFile ini(folder.path());
        try {
            ini.ReadInteger(QStringLiteral("S"), QStringLiteral("a"), 0);
            // ADD_FAILURE lets the loop go on to the other kind of file, unlike FAIL.
            ADD_FAILURE() << "read from " << (device ? "a device" : "a FIFO");
        } catch (const EFileError &error) {
            EXPECT_TRUE(error.message().contains(
                device ? QLatin1String("is a device") : QLatin1String("is a FIFO")))
                << str(error.message());
        }
    }
}

// A write into a folder that does not exist throws, with the file name in the message. The value
// stays in memory, so the read returns 1, while WriteCount counts only writes that reached the
// disk. Once the folder exists, the next write stores both keys.
TEST(IniFileFailures, FailedWriteKeepsTheValueAndTheNextWriteRetries)
{
    SettingsFolder folder;
    const QString fileName = folder.path(QStringLiteral("later/penwick.ini"));
    IniFile ini(fileName);
    try {
        ini.WriteInteger(QStringLiteral("S"), QStringLiteral("a"), 1);
        FAIL() << "writing into a missing folder must fail";
    } catch (const EFileError &error) {
        EXPECT_TRUE(error.message().contains(fileName)) << str(error.message());
    }
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("a"), 0), 1);
    EXPECT_EQ(ini.WriteCount(), 0);

    ASSERT_TRUE(QDir().mkdir(folder.path(QStringLiteral("later"))));
    ini.WriteInteger(QStringLiteral("S"), QStringLiteral("b"), 2);
    EXPECT_EQ(folder.read(QStringLiteral("later/penwick.ini")).toStdString(),
        "[S]\r\na=1\r\nb=2\r\n\r\n");
    EXPECT_EQ(ini.WriteCount(), 1);
}

namespace {

// Caps the size of files this process may write, so a write fails part way
// through even for root; the cap is lifted when the guard ends.
class FileSizeCap
{
public:
    explicit FileSizeCap(rlim_t bytes)
    {
        // The old limits are kept so the destructor can put them back.
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit capped = m_saved;
        capped.rlim_cur = bytes;
        // Only the soft limit is lowered; the hard limit is unchanged, so the destructor can raise
        // the soft limit back.
        setrlimit(RLIMIT_FSIZE, &capped);
    }
    ~FileSizeCap()
    {
        // The old limit is restored before the signal handler, so SIGXFSZ is still ignored while
        // the cap is in force.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved {};
    void (*m_savedHandler)(int) = nullptr;
};

} // namespace

// A write cut short by the size cap throws, the old file stays byte for byte, and only one file
// remains in the folder. The failed value stays in memory and is written by the next write.
TEST(IniFileFailures, WriteCutShortLeavesTheOldFileWhole)
{
    SettingsFolder folder;
    const QByteArray old = "[S]\r\na=1\r\n\r\n";
    folder.write(old);
    IniFile ini(folder.path());
    // The file is read before the cap is set, so the copy in memory already holds a=1 when the
    // write fails.
    ini.ReadInteger(QStringLiteral("S"), QStringLiteral("a"), 0);
    {
        // Eight bytes is shorter than the new file, which holds a 200-character value, so the
        // write cannot complete.
        const FileSizeCap cap(8);
        EXPECT_THROW(ini.WriteString(QStringLiteral("S"), QStringLiteral("b"), QString(200, u'x')),
            EFileError);
    }
    EXPECT_EQ(folder.read().toStdString(), old.toStdString());
    // Only files in the folder that holds the settings file are listed; a second entry would be a
    // temporary file left behind by the failed write.
    EXPECT_EQ(QDir(QFileInfo(folder.path()).absolutePath()).entryList(QDir::Files).size(), 1)
        << "no temporary file is left behind";

    // The value b from the failed write is still in memory, so this write stores a, b and c
    // together.
    ini.WriteInteger(QStringLiteral("S"), QStringLiteral("c"), 3);
    EXPECT_EQ(folder.read().toStdString(),
        "[S]\r\na=1\r\nb=" + std::string(200, 'x') + "\r\nc=3\r\n\r\n");
}
