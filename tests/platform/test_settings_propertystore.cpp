/*
 * Tests a store that ties keys of one INI section, each named as item and property joined by a
 * point, to getter and setter pairs over plain fields. Load passes each stored value to its
 * setter, reading Booleans, integers and floats each by its own rules, and Save writes every
 * getter's value back. The fixture builds the store over its own fields and leaves the
 * process-wide decimal separator as it found it.
 */
#include "platform/settings/IniFile.h"
#include "platform/settings/PropertyStore.h"
#include "support/SettingsFolder.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// A store laid out like the main window's flags and the calculator's inputs:
// Booleans around an integer and a float, each with its designed value.
class PropertyStoreTest : public ::testing::Test
{
protected:
    // The separator is set through a static call, so the comma from
    // FloatsFollowTheDecimalSeparator would otherwise reach every later test.
    void SetUp() override { m_separator = IniFile::DecimalSeparator(); }
    void TearDown() override { IniFile::SetDecimalSeparator(m_separator); }

    // Each call replaces the previous store, so a loop can bind a fresh store to each case's
    // IniFile; the returned reference lasts until the next call. Items are added in the order Save
    // appends them.
    PropertyStore &store(IniFile &ini)
    {
        m_store.emplace(ini, QStringLiteral("Flags"));
        m_store->AddBool(
            QStringLiteral("mnuToolbar"), QStringLiteral("Checked"), [this] { return toolbar; },
            [this](bool v) { toolbar = v; });
        m_store->AddBool(
            QStringLiteral("grpChapters"), QStringLiteral("Opened"), [this] { return chapters; },
            [this](bool v) { chapters = v; });
        m_store->AddInteger(
            QStringLiteral("pnlSidePanel"), QStringLiteral("Width"), [this] { return width; },
            [this](int v) { width = v; });
        m_store->AddFloat(
            QStringLiteral("edtAPR"), QStringLiteral("Value"), [this] { return apr; },
            [this](double v) { apr = v; });
        m_store->AddBool(
            QStringLiteral("mnuLoopChapter"), QStringLiteral("Checked"), [this] { return loop; },
            [this](bool v) { loop = v; });
        return *m_store;
    }

    // These are the designed values. A missing key leaves them as they are, so tests that load
    // more than once reset them first.
    bool toolbar = true;
    bool chapters = true;
    int width = 274;
    double apr = 17.9;
    bool loop = true;

private:
    QChar m_separator;
    std::optional<PropertyStore> m_store;
};

} // namespace

TEST_F(PropertyStoreTest, LoadReadsEachKindByItsOwnRules)
{
    struct Case
    {
        const char *name;
        QByteArray file;
        bool toolbar;
        int width;
        double apr;
        bool loop;
    };
    // 0x10 gives 16, so integers also take a hexadecimal prefix. Section and key names match in
    // any letter case.
    const Case cases[] = {
        { "missing keys keep designed values", "[Flags]\r\n", true, 274, 17.9, true },
        { "Booleans in any letter case",
            "[flags]\r\nMNUTOOLBAR.CHECKED=false\r\nmnuLoopChapter.Checked=tRUE\r\n", false, 274,
            17.9, true },
        { "integer and float read", "[Flags]\r\npnlSidePanel.Width=0x10\r\nedtAPR.Value=2.5\r\n",
            true, 16, 2.5, true },
        { "unreadable numbers give 0", "[Flags]\r\npnlSidePanel.Width=abc\r\nedtAPR.Value=abc\r\n",
            true, 0, 0, true },
        { "empty numbers give 0", "[Flags]\r\npnlSidePanel.Width=\r\nedtAPR.Value=\r\n", true, 0, 0,
            true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fields outlive each iteration, so the previous case's load is undone before the next
        // one.
        toolbar = loop = true;
        width = 274;
        apr = 17.9;
        SettingsFolder folder;
        folder.write(c.file);
        IniFile ini(folder.path());
        store(ini).Load();
        EXPECT_EQ(toolbar, c.toolbar);
        EXPECT_EQ(width, c.width);
        EXPECT_DOUBLE_EQ(apr, c.apr);
        EXPECT_EQ(loop, c.loop);
    }
}

TEST_F(PropertyStoreTest, InvalidBooleanEndsTheLoadAtThatKey)
{
    struct Case
    {
        const char *text;
        const char *message;
    };
    const Case cases[] = {
        { "yes", "Invalid property element: yes" },
        { "1", "Invalid property element: 1" },
        { "", "Invalid property element: " },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        toolbar = true;
        width = 274;
        SettingsFolder folder;
        // The bad Boolean sits between a good key before it and one after it, so the case shows
        // exactly where loading stops.
        folder.write(QByteArray("[Flags]\r\nmnuToolbar.Checked=False\r\ngrpChapters.Opened=")
            + c.text + "\r\npnlSidePanel.Width=300\r\n");
        IniFile ini(folder.path());
        try {
            store(ini).Load();
            FAIL() << "the load must fail";
        } catch (const EPropertyError &error) {
            EXPECT_EQ(error.message().toStdString(), c.message);
        }
        EXPECT_FALSE(toolbar) << "the item before the bad key is applied";
        EXPECT_EQ(width, 274) << "the item after the bad key is not";
    }
}

TEST_F(PropertyStoreTest, SaveWritesEveryItemInListOrder)
{
    SettingsFolder folder;
    folder.write("[Flags]\r\ngrpChapters.Opened=true\r\n");
    IniFile ini(folder.path());
    PropertyStore &flags = store(ini);
    flags.Load();
    EXPECT_TRUE(chapters);

    toolbar = false;
    width = -5;
    apr = 0.1 + 0.2;
    flags.Save();
    // grpChapters.Opened keeps its place because the file already held it. The others are appended
    // in the order they were added, with Booleans written capitalised and 0.1 + 0.2 written as
    // 0.3.
    EXPECT_EQ(folder.read().toStdString(),
        "[Flags]\r\n"
        "grpChapters.Opened=True\r\n"
        "mnuToolbar.Checked=False\r\n"
        "pnlSidePanel.Width=-5\r\n"
        "edtAPR.Value=0.3\r\n"
        "mnuLoopChapter.Checked=True\r\n"
        "\r\n");
    // The unchanged chapters item is written too, so the count is the number of items, not the
    // number of changed values.
    EXPECT_EQ(ini.WriteCount(), 5) << "one write per item";
}

TEST_F(PropertyStoreTest, FloatsFollowTheDecimalSeparator)
{
    IniFile::SetDecimalSeparator(u',');
    SettingsFolder folder;
    folder.write("[Flags]\r\nedtAPR.Value=17.9\r\n");
    IniFile ini(folder.path());
    PropertyStore &flags = store(ini);
    flags.Load();
    // Like any unreadable number, 17.9 gives 0.
    EXPECT_EQ(apr, 0) << "a point is no decimal separator here";

    apr = 17.9;
    flags.Save();
    EXPECT_NE(folder.read().indexOf("edtAPR.Value=17,9\r\n"), -1);
    apr = 0;
    flags.Load();
    EXPECT_DOUBLE_EQ(apr, 17.9);
}

TEST_F(PropertyStoreTest, FailedWriteStopsTheSaveAtOnce)
{
    SettingsFolder folder;
    // The folder "missing" is never made, so the first write to this path fails.
    IniFile ini(folder.path(QStringLiteral("missing/penwick.ini")));
    EXPECT_THROW(store(ini).Save(), EFileError);
    // The first item reached the IniFile's values before its write failed and threw; the second
    // was never tried.
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("Flags"), QStringLiteral("mnuToolbar.Checked")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Flags"), QStringLiteral("grpChapters.Opened")));
}

TEST(PropertyStore, ItemWithoutAccessorsIsPassedOver)
{
    SettingsFolder folder;
    folder.write("[S]\r\nghost.Value=5\r\n");
    IniFile ini(folder.path());
    PropertyStore store(ini, QStringLiteral("S"));
    // With empty accessors, Load sets nothing and Save makes no write, even though the file holds
    // ghost.Value.
    store.AddInteger(QStringLiteral("ghost"), QStringLiteral("Value"), {}, {});
    EXPECT_NO_THROW(store.Load());
    EXPECT_NO_THROW(store.Save());
    EXPECT_EQ(ini.WriteCount(), 0);
}
