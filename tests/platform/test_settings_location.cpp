#include "platform/settings/IniFile.h"
#include "platform/settings/SettingsLocation.h"
#include "support/FifoGuard.h"
#include "support/FileBytes.h"
#include "support/Unprivileged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

std::string str(const QString &text)
{
    return text.toStdString();
}

// Sets an environment variable for the life of the guard (unset for nullopt).
class EnvironmentGuard
{
public:
    EnvironmentGuard(const char *name, std::optional<QByteArray> value)
        : m_name(name)
        , m_saved(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    ~EnvironmentGuard() { set(m_saved); }

private:
    void set(const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }

    const char *m_name;
    std::optional<QByteArray> m_saved;
};

// A program folder holding the shared settings file, and a user's
// configuration folder that does not exist yet.
class Folders
{
public:
    QString bin() const { return m_root.filePath(QStringLiteral("bin")); }
    QString shared() const { return bin() + QStringLiteral("/penwick.ini"); }
    QString user() const { return m_root.filePath(QStringLiteral("home/.config/Penwick")); }
    QString own() const { return user() + QStringLiteral("/penwick.ini"); }
    QString root() const { return m_root.path(); }
    bool make() const { return QDir().mkpath(bin()); }

    // This user may write nothing in the program folder.
    SettingsLocation locationWithoutWriteAccess() const
    {
        return SettingsLocation::Choose(
            shared(), user(), [this](const QString &path) { return !path.startsWith(bin()); });
    }

private:
    QTemporaryDir m_root;
};

} // namespace

TEST(SettingsLocation, TheSharedFileIsUsedOnlyWhereThisUserCanWriteIt)
{
    struct Case
    {
        const char *name;
        bool fileExists;
        bool folderWritable;
        bool fileWritable;
        bool shared;
    };
    const Case cases[] = {
        { "writable folder, no file yet", false, true, false, true },
        { "writable folder and file", true, true, true, true },
        { "another user's file in a writable folder", true, true, false, false },
        { "system folder, no file", false, false, false, false },
        { "system folder, writable file: no rename possible", true, false, true, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Folders folders;
        ASSERT_TRUE(folders.make());
        if (c.fileExists) {
            ASSERT_TRUE(WriteAll(folders.shared(), "[S]\r\nk=1\r\n"));
        }
        QSet<QString> writable;
        if (c.folderWritable)
            writable << folders.bin();
        if (c.fileWritable)
            writable << folders.shared();
        const SettingsLocation location = SettingsLocation::Choose(folders.shared(), folders.user(),
            [&](const QString &path) { return writable.contains(path); });
        if (c.shared) {
            EXPECT_EQ(str(location.FileName), str(folders.shared()));
            EXPECT_TRUE(location.SeedFileName.isEmpty());
            EXPECT_FALSE(location.MakeFolders);
        } else {
            EXPECT_EQ(str(location.FileName), str(folders.own())) << "same name, user's folder";
            EXPECT_EQ(str(location.SeedFileName), str(folders.shared()));
            EXPECT_TRUE(location.MakeFolders);
        }
    }
}

// A user who cannot write beside the program keeps settings of their own:
// they start as a copy of the shared file, the first write makes the file
// (and its folders, owner-only), and the next start reads it back. The
// shared file is never written.
TEST(SettingsLocation, UnwritableProgramFolderKeepsTheUsersOwnFileAcrossStarts)
{
    Folders folders;
    ASSERT_TRUE(folders.make());
    const QByteArray shared = "; the administrator's\r\n[MainForm]\r\nLeft=5\r\n";
    ASSERT_TRUE(WriteAll(folders.shared(), shared));
    {
        IniFile ini(folders.locationWithoutWriteAccess());
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("MainForm"), QStringLiteral("Left"), 0), 5)
            << "starts as a copy of the shared file";
        ini.WriteInteger(QStringLiteral("MainForm"), QStringLiteral("Top"), 7);
    }
    EXPECT_EQ(ReadAll(folders.shared()).toStdString(), shared.toStdString());
    EXPECT_EQ(ReadAll(folders.own()).toStdString(), "[MainForm]\r\nLeft=5\r\nTop=7\r\n\r\n");
    for (const QString &folder : { folders.user(), QFileInfo(folders.user()).path() }) {
        struct stat info
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << str(folder);
    }

    // The next start: the user's file, not the shared one, whatever the
    // shared file says by then.
    ASSERT_TRUE(WriteAll(folders.shared(), "[MainForm]\r\nLeft=99\r\nTop=99\r\n"));
    IniFile next(folders.locationWithoutWriteAccess());
    EXPECT_EQ(str(next.FileName()), str(folders.own()));
    EXPECT_EQ(next.ReadInteger(QStringLiteral("MainForm"), QStringLiteral("Left"), 0), 5);
    EXPECT_EQ(next.ReadInteger(QStringLiteral("MainForm"), QStringLiteral("Top"), 0), 7);
}

// A shared file that cannot be read gives no copy: the user's settings start
// empty, without an error and without blocking on a FIFO.
TEST(SettingsLocation, UnreadableSharedFileStartsEmptySettings)
{
    for (const bool fifo : { false, true }) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        Folders folders;
        ASSERT_TRUE(folders.make());
        std::optional<FifoGuard> guard;
        if (fifo)
            guard.emplace(folders.shared());
        else
            ASSERT_TRUE(QDir().mkdir(folders.shared()));
        IniFile ini(folders.locationWithoutWriteAccess());
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("MainForm"), QStringLiteral("Left"), -1), -1);
        ini.WriteInteger(QStringLiteral("MainForm"), QStringLiteral("Left"), 3);
        EXPECT_EQ(ReadAll(folders.own()).toStdString(), "[MainForm]\r\nLeft=3\r\n\r\n");
    }
}

// Asked for real, the system answers for the user: the program folder
// picks the shared file while the user may write in it, and the user's own
// file once it is read-only. Root writes every folder, so as root the
// question is asked as an unprivileged user who owns the folders.
TEST(SettingsLocation, ReadOnlyProgramFolderPicksTheUsersFile)
{
    Folders folders;
    ASSERT_TRUE(folders.make());
    Unprivileged::GiveAway(folders.root());
    const QString chosen = Unprivileged::Run([&folders] {
        const QString writable
            = SettingsLocation::Choose(folders.shared(), folders.user()).FileName;
        QFile::setPermissions(folders.bin(), QFile::ReadOwner | QFile::ExeOwner);
        const QString readOnly
            = SettingsLocation::Choose(folders.shared(), folders.user()).FileName;
        QFile::setPermissions(
            folders.bin(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return writable + QLatin1Char('\n') + readOnly;
    });
    EXPECT_EQ(str(chosen), str(folders.shared() + QLatin1Char('\n') + folders.own()));
}

TEST(SettingsLocation, SharedFileLiesBesideTheExecutable)
{
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    const QFileInfo ini(SettingsLocation::SharedFileName());
    EXPECT_EQ(str(ini.absolutePath()), str(exe.absolutePath()));
    EXPECT_EQ(str(ini.fileName()), str(exe.completeBaseName() + QStringLiteral(".ini")));
}

TEST(SettingsLocation, UserFolderFollowsXdgConfigHome)
{
    const EnvironmentGuard home("HOME", QByteArray("/home/ann"));
    struct Case
    {
        const char *name;
        std::optional<QByteArray> value;
        const char *expected;
    };
    const Case cases[] = {
        { "set", QByteArray("/srv/conf/"), "/srv/conf/Penwick" },
        { "unset", std::nullopt, "/home/ann/.config/Penwick" },
        { "empty", QByteArray(""), "/home/ann/.config/Penwick" },
        { "relative is ignored", QByteArray("conf"), "/home/ann/.config/Penwick" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const EnvironmentGuard config("XDG_CONFIG_HOME", c.value);
        EXPECT_EQ(str(SettingsLocation::UserFolder(QStringLiteral("Penwick"))), c.expected);
    }
}
