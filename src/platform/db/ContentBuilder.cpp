/*
 * Builds a content installation in a hidden work folder beside the target, and renames it into
 * place only once it is written, locked down and flushed to disk. Build first checks the target
 * and the group, then makes any missing parent folders and records them in a MadeFolders guard
 * that removes them again on failure. It clears work folders left by killed runs and holds an
 * flock on its own work folder so that later runs skip it. makeInstallation writes the key file
 * and engine configuration, and makeDatabase creates the SQLite catalog and Chapters table and
 * streams each video in through BlobFile::Load. Modes are narrowed to owner-only and then widened
 * for Group before syncTree and the rename, and Interrupted is polled between the steps.
 */
#include "platform/db/ContentBuilder.h"

#include "platform/db/BlobFile.h"
#include "platform/db/Engine.h"
#include "platform/db/EngineConfiguration.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Opens read-only, which also works on a folder, so fsync flushes a folder's entries as well as a
// file's data; a path that cannot be opened is skipped, and fsync's result is ignored.
void syncPath(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Flushes every file below a folder, then the folders themselves.
void syncTree(const QString &root)
{
    // Files are flushed before folders, so each folder's fsync comes after the files it names, and
    // the root comes last.
    QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        syncPath(files.next());
    QDirIterator folders(
        root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (folders.hasNext())
        syncPath(folders.next());
    syncPath(root);
}

// Folders 0700 and files 0600, from `root` down; links are left alone.
void makeOwnerOnly(const QString &root)
{
    // The root is added by hand because QDirIterator lists only what lies below it.
    QStringList paths { root };
    QDirIterator entries(root,
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (entries.hasNext())
        paths.append(entries.next());
    for (const QString &path : paths) {
        const QByteArray native = QFile::encodeName(path);
        struct stat info
        {
        };
        // lstat rather than stat, so a link is seen as a link and the thing it points to keeps its
        // mode; a path that vanished since the listing is skipped.
        if (::lstat(native.constData(), &info) != 0 || S_ISLNK(info.st_mode))
            continue;
        if (::chmod(native.constData(), S_ISDIR(info.st_mode) ? 0700 : 0600) != 0) {
            throw EContentError(QStringLiteral("\"%1\" cannot be made private: %2.")
                                    .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        }
    }
}

// Folders a build made above its target, taken away again (innermost first,
// and only while empty) unless the build succeeds.
struct MadeFolders
{
    // Outermost first, in the order makeFolders appends them; the destructor walks them in
    // reverse, so each child goes before its parent.
    QStringList paths;
    bool keep = false;

    ~MadeFolders()
    {
        if (keep)
            return;
        // rmdir removes only empty folders, so one that gained other content in the meantime
        // stays; failures are ignored.
        for (auto path = paths.crbegin(); path != paths.crend(); ++path)
            ::rmdir(QFile::encodeName(*path).constData());
    }
};

// Makes the folders missing on the way to `folder`, outermost first, each with
// `mode` whatever the umask, and notes them in `made`.
void makeFolders(const QString &folder, mode_t mode, MadeFolders &made)
{
    // Walks up until a path exists or is a link, prepending each missing one; for /a/b/c with only
    // /a present the list becomes /a/b then /a/b/c.
    QStringList missing;
    for (QString path = folder; !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
         path = QFileInfo(path).absolutePath())
        missing.prepend(path);
    for (const QString &path : missing) {
        const QByteArray native = QFile::encodeName(path);
        // mkdir's mode is reduced by the umask, so chmod sets it again; for 0755 under umask 077,
        // mkdir gives 0700 and chmod restores 0755.
        const bool madeHere = ::mkdir(native.constData(), mode) == 0;
        const bool ok = madeHere && ::chmod(native.constData(), mode) == 0;
        // errno is saved at once, before the append can change it; a folder made but not chmodded
        // is still recorded so that MadeFolders removes it.
        const int error = errno;
        if (madeHere)
            made.paths.append(path);
        if (!ok) {
            throw EContentError(QStringLiteral("The folder \"%1\" cannot be made: %2.")
                                    .arg(path, QString::fromLocal8Bit(std::strerror(error))));
        }
    }
}

// Runs one statement of the builder's own text.
void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    // sqlite3_exec's own message is preferred; it is freed before the throw because the QString
    // already holds a copy.
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        throw EContentError(
            QStringLiteral("The content database cannot be made: %1.").arg(message));
    }
}

void require(bool ok, sqlite3 *db)
{
    if (!ok) {
        throw EContentError(QStringLiteral("The content database cannot be made: %1.")
                                .arg(QString::fromUtf8(sqlite3_errmsg(db))));
    }
}

// Runs a prepared insert once and readies it for the next row; on failure
// the statement is finalized and the error raised.
void stepOnce(sqlite3_stmt *stmt, sqlite3 *db)
{
    // Reset comes before the check so that the statement can be bound again on success; on failure
    // it is finalized here, because require throws and the caller never reaches its own finalize.
    const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_reset(stmt);
    if (!ok)
        sqlite3_finalize(stmt);
    require(ok, db);
}

} // namespace

// Checks the given list before anything is made; the lambda then hands back the same list, which
// the second Build checks again after making the work folder.
void ContentBuilder::Build(const QString &target, const QList<Chapter> &chapters) const
{
    // Bad input is refused before anything is made.
    checkInput(QDir::cleanPath(QFileInfo(target).absoluteFilePath()), chapters);
    Build(target, [&chapters] { return chapters; });
}

void ContentBuilder::Build(
    const QString &target, const std::function<QList<Chapter>()> &makeChapters) const
{
    const QString absolute = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    CheckTarget(absolute);
    CheckGroup();

    const QFileInfo info(absolute);
    // Members of a group pass through the folders on the way to their
    // installation; one user's are that user's alone.
    MadeFolders made;
    makeFolders(info.absolutePath(), Group.isEmpty() ? 0700 : 0755, made);
    const QString prefix = WorkFolderPrefix(absolute);
    // Leftovers of killed runs with this prefix are cleared before a new work folder is made, so
    // they do not pile up beside the target.
    RemoveStaleWorkFolders(info.absolutePath(), prefix);
    // QTemporaryDir fills in XXXXXX with a unique suffix; the folder lies in the target's parent
    // so the final rename stays within one file system, and it is deleted on any throw until
    // setAutoRemove(false).
    QTemporaryDir stage(info.absolutePath() + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX"));
    if (!stage.isValid()) {
        throw EContentError(QStringLiteral("A work folder beside \"%1\" cannot be made: %2.")
                                .arg(absolute, stage.errorString()));
    }
    // Held until the end, so a later run can tell this folder from one that
    // a killed run left behind.
    struct Lock
    {
        int fd;
        ~Lock()
        {
            // LockWorkFolder returns -1 when it cannot lock, and then there is nothing to close.
            if (fd >= 0)
                ::close(fd);
        }
    } lock { LockWorkFolder(stage.path()) };

    // Checked both before and after makeChapters, since that call may take long; the chapters it
    // returns are then checked like direct input.
    checkInterrupted();
    const QList<Chapter> chapters = makeChapters();
    checkInterrupted();
    checkInput(absolute, chapters);
    // Any Exception from the key file, configuration or database steps is rethrown as
    // EContentError with the same message, so callers catch one type.
    try {
        makeInstallation(stage.path(), chapters);
    } catch (const Exception &e) {
        throw EContentError(e.message());
    }
    // The installation is its owner's alone, whatever the umask it was made
    // under; a group then gets exactly what its members need.
    makeOwnerOnly(stage.path());
    // Group widens only the paths shareWithGroup lists, after makeOwnerOnly has narrowed
    // everything, so all other entries stay owner-only.
    if (!Group.isEmpty())
        shareWithGroup(stage.path());
    checkInterrupted();
    // Everything reaches the disk before the installation appears under its
    // name, so a crash cannot leave a complete-looking but damaged one.
    syncTree(stage.path());
    checkInterrupted();
    // rename() also replaces an empty folder, and is all or nothing.
    if (std::rename(
            QFile::encodeName(stage.path()).constData(), QFile::encodeName(absolute).constData())
        != 0) {
        throw EContentError(QStringLiteral("The installation cannot be moved to \"%1\": %2.")
                                .arg(absolute, QString::fromLocal8Bit(std::strerror(errno))));
    }
    // Reached only after a successful rename: the work folder is now the installation and must not
    // be deleted, and the parent folders made for it stay.
    stage.setAutoRemove(false);
    made.keep = true;
    // The rename and each new folder are entries of their parents, so each parent is flushed to
    // make them durable.
    syncPath(info.absolutePath());
    for (const QString &folder : made.paths)
        syncPath(QFileInfo(folder).absolutePath());
}

void ContentBuilder::checkInterrupted() const
{
    // A null Interrupted means the build cannot be interrupted.
    if (Interrupted && Interrupted->load())
        throw EContentError(QStringLiteral("Interrupted; nothing was installed."));
}

QString ContentBuilder::WorkFolderPrefix(const QString &target)
{
    // For the target /data/content this gives ".content.building-", a hidden name that
    // RemoveStaleWorkFolders matches with a trailing '*'.
    return QStringLiteral(".") + QFileInfo(target).fileName() + QStringLiteral(".building-");
}

int ContentBuilder::LockWorkFolder(const QString &folder)
{
    // O_NOFOLLOW refuses a link in the folder's place, and LOCK_NB makes a folder already locked
    // by a running build fail at once instead of waiting.
    const int fd = ::open(
        QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    // Also -1 when open itself failed.
    return fd;
}

void ContentBuilder::RemoveStaleWorkFolders(const QString &folder, const QString &prefix)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList(
        { prefix + QLatin1Char('*') }, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        struct stat info
        {
        };
        // Only real folders owned by this user are touched; a link, or another user's folder with
        // a matching name, is skipped.
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode)
            || info.st_uid != ::geteuid()) {
            continue;
        }
        // A folder whose build still runs is locked and stays.
        const int fd = LockWorkFolder(path);
        if (fd < 0)
            continue;
        // The lock is held while the folder is removed, so another cleanup meanwhile fails to lock
        // it and skips it.
        QDir(path).removeRecursively();
        ::close(fd);
    }
}

void ContentBuilder::CheckGroup() const
{
    if (Group.isEmpty())
        return;
    const group *entry = ::getgrnam(Group.toLocal8Bit().constData());
    if (!entry) {
        throw EContentError(
            QStringLiteral("There is no group \"%1\". An administrator makes it with "
                           "\"groupadd %1\" and adds each user with \"usermod -aG %1 USER\".")
                .arg(Group));
    }
    // Root may give files to any group, and a process to its effective group; otherwise the
    // supplementary groups are searched.
    if (::geteuid() == 0 || ::getegid() == entry->gr_gid)
        return;
    // getgroups(0, nullptr) only returns the count; a negative count leaves the list empty, and
    // the check falls through to the error.
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(size_t(qMax(count, 0)));
    const int got = count > 0 ? ::getgroups(count, groups.data()) : 0;
    for (int i = 0; i < got; ++i) {
        if (groups[size_t(i)] == entry->gr_gid)
            return;
    }
    throw EContentError(
        QStringLiteral("Only root or a member of the group \"%1\" can install content for it.")
            .arg(Group));
}

void ContentBuilder::shareWithGroup(const QString &folder) const
{
    // If the group vanished since CheckGroup ran, calling CheckGroup again finds it missing and
    // throws the same message.
    const group *entry = ::getgrnam(Group.toLocal8Bit().constData());
    if (!entry) {
        CheckGroup();
        return;
    }
    const gid_t gid = entry->gr_gid;
    const QDir dir(folder);
    // Made only for the configuration and catalog file names it carries.
    const Engine names;
    // Only the group reads the passwords and the content; the temporary
    // folder takes every member's chapter files, and the sticky bit keeps
    // members from removing each other's.
    const struct
    {
        QString path;
        mode_t mode;
    } entries[] = {
        { folder, 0750 },
        { dir.filePath(ContentNames::KeyFileName), 0640 },
        { dir.filePath(names.ConfigName + names.ConfigExtension), 0640 },
        { dir.filePath(ContentNames::DatabaseName), 0750 },
        { dir.filePath(ContentNames::DatabaseName + QLatin1Char('/') + names.CatalogFileName()),
            0640 },
        { dir.filePath(ContentNames::TempFolderName), 01770 },
    };
    // chown with uid -1 keeps the owner and changes only the group; exactly these six paths are
    // changed.
    for (const auto &[path, mode] : entries) {
        const QByteArray native = QFile::encodeName(path);
        // The group first: the mode opens the file to it only afterwards.
        if (::chown(native.constData(), uid_t(-1), gid) != 0
            || ::chmod(native.constData(), mode) != 0) {
            throw EContentError(
                QStringLiteral("\"%1\" cannot be given to the group \"%2\": %3.")
                    .arg(path, Group, QString::fromLocal8Bit(std::strerror(errno))));
        }
    }
}

void ContentBuilder::checkInput(const QString &target, const QList<Chapter> &chapters) const
{
    // Exactly ChapterCount, so 7 or 9 chapters are refused before any file is looked at.
    if (chapters.size() != ChapterCount) {
        throw EContentError(QStringLiteral("%1 chapters are needed, %2 were given.")
                                .arg(ChapterCount)
                                .arg(chapters.size()));
    }
    for (int i = 0; i < chapters.size(); ++i) {
        const int number = i + 1;
        const Chapter &chapter = chapters[i];
        // A title of only spaces counts as empty.
        if (chapter.Title.trimmed().isEmpty())
            throw EContentError(QStringLiteral("Chapter %1 has an empty title.").arg(number));
        const QFileInfo file(chapter.FileName);
        if (!file.exists()) {
            throw EContentError(QStringLiteral("The video of chapter %1, \"%2\", does not exist.")
                                    .arg(number)
                                    .arg(chapter.FileName));
        }
        if (!file.isFile()) {
            throw EContentError(QStringLiteral("The video of chapter %1, \"%2\", is not a file.")
                                    .arg(number)
                                    .arg(chapter.FileName));
        }
        // Opening proves this process can read the file, which exists() and isFile() do not.
        QFile probe(chapter.FileName);
        if (!probe.open(QIODevice::ReadOnly)) {
            throw EContentError(
                QStringLiteral("The video of chapter %1, \"%2\", cannot be read: %3.")
                    .arg(number)
                    .arg(chapter.FileName, probe.errorString()));
        }
        if (probe.size() == 0) {
            throw EContentError(QStringLiteral("The video of chapter %1, \"%2\", is empty.")
                                    .arg(number)
                                    .arg(chapter.FileName));
        }
        // SQLite's own limit on one value.
        if (probe.size() > 1000000000) {
            throw EContentError(QStringLiteral(
                "The video of chapter %1, \"%2\", is larger than 1,000,000,000 bytes.")
                                    .arg(number)
                                    .arg(chapter.FileName));
        }
    }

    // The target is checked after the chapters, so input errors are reported first.
    CheckTarget(target);
}

void ContentBuilder::CheckTarget(const QString &target)
{
    const QFileInfo info(target);
    // Tested before exists(), which follows links; otherwise a link to an empty folder would pass.
    if (info.isSymLink()) {
        throw EContentError(
            QStringLiteral("The target \"%1\" is a symbolic link; give the folder itself.")
                .arg(target));
    }
    if (info.exists() && !info.isDir()) {
        throw EContentError(
            QStringLiteral("The target \"%1\" is an existing file, not a folder.").arg(target));
    }
    // Hidden and system entries count, so a folder holding only a dotfile is not empty.
    if (info.exists()
        && !QDir(target).isEmpty(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        throw EContentError(
            QStringLiteral("The target folder \"%1\" already exists and is not empty.")
                .arg(target));
    }
    // Folders missing above the target are made by the build, inside the
    // nearest one that exists.
    QString parent = info.absolutePath();
    // The same walk as makeFolders; a dangling link stops it and then fails the isDir test below.
    while (!QFileInfo::exists(parent) && !QFileInfo(parent).isSymLink())
        parent = QFileInfo(parent).absolutePath();
    if (!QFileInfo(parent).isDir()) {
        throw EContentError(
            QStringLiteral("\"%1\" is not a folder, so the target cannot be made inside it.")
                .arg(parent));
    }
    // The installation is built beside the target and renamed into place.
    if (::access(QFile::encodeName(parent).constData(), W_OK | X_OK) != 0) {
        throw EContentError(
            QStringLiteral("The folder \"%1\" that is to hold the target cannot be written: %2.")
                .arg(parent, QString::fromLocal8Bit(std::strerror(errno))));
    }
}

void ContentBuilder::makeInstallation(const QString &folder, const QList<Chapter> &chapters) const
{
    const Engine names;
    QDir dir(folder);
    // QDir::mkdir also fails when the folder exists, so both folders must be new in the work
    // folder.
    if (!dir.mkdir(ContentNames::TempFolderName) || !dir.mkdir(ContentNames::DatabaseName))
        throw EContentError(QStringLiteral("The folders of the installation cannot be made."));

    Keys.Write(dir.filePath(ContentNames::KeyFileName));

    EngineConfiguration config;
    config.Signature = Signature;
    // A value derived from the password and signature, not the password itself; makeDatabase
    // stores the same value in the catalog, where Database::checkCatalog recomputes it at open.
    config.EncryptionCheck
        = EngineConfiguration::EncryptionCheckFor(Keys.EncryptionPassword, Signature);
    config.AddUser(ContentNames::LoginUser, Keys.LoginPassword);
    config.AddDatabase(ContentNames::DatabaseName, ContentNames::DatabaseName);
    config.Write(dir.filePath(names.ConfigName + names.ConfigExtension));

    makeDatabase(
        dir.filePath(ContentNames::DatabaseName + QLatin1Char('/') + names.CatalogFileName()),
        chapters);
}

void ContentBuilder::makeDatabase(const QString &fileName, const QList<Chapter> &chapters) const
{
    // sqlite3_open_v2 may return a handle even on failure, so the message is read from it before
    // it is closed.
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(fileName).constData(), &db,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        throw EContentError(
            QStringLiteral("The content database cannot be made: %1.").arg(message));
    }
    // Closes the connection on every exit, including each throw below.
    struct Closer
    {
        sqlite3 *db;
        ~Closer() { sqlite3_close(db); }
    } closer { db };

    // Large pages keep a chapter's overflow chain short for the streamed
    // reads; no journal, since a failed build is thrown away whole.
    exec(db, "PRAGMA page_size = 65536");
    exec(db, "PRAGMA journal_mode = OFF");
    exec(db, "PRAGMA synchronous = OFF");
    // One transaction covers the tables, the catalog rows, the chapter rows and every video write,
    // and it ends only at the final COMMIT.
    exec(db, "BEGIN");
    exec(db, "CREATE TABLE EDBCatalog (Name TEXT PRIMARY KEY, Value TEXT NOT NULL)");
    exec(db,
        "CREATE TABLE Chapters (Chapter INTEGER PRIMARY KEY, Title TEXT NOT NULL, RawData BLOB)");

    sqlite3_stmt *stmt = nullptr;
    require(sqlite3_prepare_v2(
                db, "INSERT INTO EDBCatalog (Name, Value) VALUES (?1, ?2)", -1, &stmt, nullptr)
            == SQLITE_OK,
        db);
    // The two rows Database::checkCatalog reads at open: the signature, and the encryption check
    // as hex text.
    const QList<QPair<QByteArray, QByteArray>> catalog { { "Signature", Signature.toUtf8() },
        { "EncryptionCheck",
            EngineConfiguration::EncryptionCheckFor(Keys.EncryptionPassword, Signature).toHex() } };
    for (const auto &[name, value] : catalog) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes when they are bound.
        sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        stepOnce(stmt, db);
    }
    sqlite3_finalize(stmt);

    // zeroblob(?3) reserves a zero-filled value of the file's size without holding its bytes, so
    // BlobFile::Load can fill it in place; a 300,000,000-byte video gets a value of that size.
    require(sqlite3_prepare_v2(db,
                "INSERT INTO Chapters (Chapter, Title, RawData) "
                "VALUES (?1, ?2, zeroblob(?3))",
                -1, &stmt, nullptr)
            == SQLITE_OK,
        db);
    for (int i = 0; i < chapters.size(); ++i) {
        const QByteArray title = chapters[i].Title.toUtf8();
        // Numbered from 1; as an INTEGER PRIMARY KEY, Chapter is the rowid, which Load addresses
        // with the same i + 1.
        sqlite3_bind_int(stmt, 1, i + 1);
        sqlite3_bind_text(stmt, 2, title.constData(), int(title.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(stmt, 3, QFileInfo(chapters[i].FileName).size());
        stepOnce(stmt, db);
    }
    sqlite3_finalize(stmt);
    // The value is filled after the row exists: memory stays bounded however
    // large the video.
    for (int i = 0; i < chapters.size(); ++i) {
        // Checked before each chapter, since copying a large video is the longest step.
        checkInterrupted();
        BlobFile::Load(
            db, QStringLiteral("Chapters"), QStringLiteral("RawData"), i + 1, chapters[i].FileName);
    }
    exec(db, "COMMIT");
}
