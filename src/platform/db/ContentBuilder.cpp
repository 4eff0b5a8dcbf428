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
#include <unistd.h>

namespace {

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
    QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        syncPath(files.next());
    QDirIterator folders(
        root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (folders.hasNext())
        syncPath(folders.next());
    syncPath(root);
}

// Runs one statement of the builder's own text.
void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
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
    const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_reset(stmt);
    if (!ok)
        sqlite3_finalize(stmt);
    require(ok, db);
}

} // namespace

void ContentBuilder::Build(const QString &target, const QList<Chapter> &chapters) const
{
    const QString absolute = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    checkInput(absolute, chapters);

    const QFileInfo info(absolute);
    QTemporaryDir stage(info.absolutePath() + QStringLiteral("/.") + info.fileName()
        + QStringLiteral(".building-XXXXXX"));
    if (!stage.isValid()) {
        throw EContentError(QStringLiteral("A work folder beside \"%1\" cannot be made: %2.")
                                .arg(absolute, stage.errorString()));
    }
    try {
        makeInstallation(stage.path(), chapters);
    } catch (const Exception &e) {
        throw EContentError(e.message());
    }
    // The work folder is owner-only; the installation is readable by all.
    QFile::setPermissions(stage.path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::ExeOther);
    // Everything reaches the disk before the installation appears under its
    // name, so a crash cannot leave a complete-looking but damaged one.
    syncTree(stage.path());
    // rename() also replaces an empty folder, and is all or nothing.
    if (std::rename(
            QFile::encodeName(stage.path()).constData(), QFile::encodeName(absolute).constData())
        != 0) {
        throw EContentError(QStringLiteral("The installation cannot be moved to \"%1\": %2.")
                                .arg(absolute, QString::fromLocal8Bit(std::strerror(errno))));
    }
    stage.setAutoRemove(false);
    syncPath(info.absolutePath());
}

void ContentBuilder::checkInput(const QString &target, const QList<Chapter> &chapters) const
{
    if (chapters.size() != ChapterCount) {
        throw EContentError(QStringLiteral("%1 chapters are needed, %2 were given.")
                                .arg(ChapterCount)
                                .arg(chapters.size()));
    }
    for (int i = 0; i < chapters.size(); ++i) {
        const int number = i + 1;
        const Chapter &chapter = chapters[i];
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

    CheckTarget(target);
}

void ContentBuilder::CheckTarget(const QString &target)
{
    const QFileInfo info(target);
    if (info.exists()) {
        if (!info.isDir()
            || !QDir(target).isEmpty(
                QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            throw EContentError(
                QStringLiteral("The target folder \"%1\" already exists and is not empty.")
                    .arg(target));
        }
    }
    if (!QFileInfo(info.absolutePath()).isDir()) {
        throw EContentError(
            QStringLiteral("The folder \"%1\" that is to hold the target does not exist.")
                .arg(info.absolutePath()));
    }
}

void ContentBuilder::makeInstallation(const QString &folder, const QList<Chapter> &chapters) const
{
    const Engine names;
    QDir dir(folder);
    if (!dir.mkdir(ContentNames::TempFolderName) || !dir.mkdir(ContentNames::DatabaseName))
        throw EContentError(QStringLiteral("The folders of the installation cannot be made."));

    Keys.Write(dir.filePath(ContentNames::KeyFileName));

    EngineConfiguration config;
    config.Signature = Signature;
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
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(fileName).constData(), &db,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        throw EContentError(
            QStringLiteral("The content database cannot be made: %1.").arg(message));
    }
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
    exec(db, "BEGIN");
    exec(db, "CREATE TABLE EDBCatalog (Name TEXT PRIMARY KEY, Value TEXT NOT NULL)");
    exec(db,
        "CREATE TABLE Chapters (Chapter INTEGER PRIMARY KEY, Title TEXT NOT NULL, RawData BLOB)");

    sqlite3_stmt *stmt = nullptr;
    require(sqlite3_prepare_v2(
                db, "INSERT INTO EDBCatalog (Name, Value) VALUES (?1, ?2)", -1, &stmt, nullptr)
            == SQLITE_OK,
        db);
    const QList<QPair<QByteArray, QByteArray>> catalog { { "Signature", Signature.toUtf8() },
        { "EncryptionCheck",
            EngineConfiguration::EncryptionCheckFor(Keys.EncryptionPassword, Signature).toHex() } };
    for (const auto &[name, value] : catalog) {
        sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        stepOnce(stmt, db);
    }
    sqlite3_finalize(stmt);

    require(sqlite3_prepare_v2(db,
                "INSERT INTO Chapters (Chapter, Title, RawData) "
                "VALUES (?1, ?2, zeroblob(?3))",
                -1, &stmt, nullptr)
            == SQLITE_OK,
        db);
    for (int i = 0; i < chapters.size(); ++i) {
        const QByteArray title = chapters[i].Title.toUtf8();
        sqlite3_bind_int(stmt, 1, i + 1);
        sqlite3_bind_text(stmt, 2, title.constData(), int(title.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(stmt, 3, QFileInfo(chapters[i].FileName).size());
        stepOnce(stmt, db);
    }
    sqlite3_finalize(stmt);
    // The value is filled after the row exists: memory stays bounded however
    // large the video.
    for (int i = 0; i < chapters.size(); ++i) {
        BlobFile::Load(
            db, QStringLiteral("Chapters"), QStringLiteral("RawData"), i + 1, chapters[i].FileName);
    }
    exec(db, "COMMIT");
}
