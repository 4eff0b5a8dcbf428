#pragma once

// A small content installation made by the builder in a temporary folder,
// with fake videos of chosen sizes, and the engine components wired to it
// the way the data module wires them.

#include "platform/db/ContentBuilder.h"
#include "platform/db/ContentNames.h"
#include "platform/db/Database.h"
#include "platform/db/Engine.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

class TestInstallation
{
public:
    explicit TestInstallation(
        const QList<int> &sizes = { 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000 })
    {
        for (int i = 0; i < sizes.size(); ++i) {
            QByteArray bytes(sizes[i], Qt::Uninitialized);
            for (auto &b : bytes)
                b = char(QRandomGenerator::global()->bounded(256));
            const QString name = m_root.filePath(QStringLiteral("video%1.bin").arg(i + 1));
            QFile file(name);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            videos.append(bytes);
            chapters.append({ name, QStringLiteral("Title %1").arg(i + 1) });
        }
    }

    // Builds the installation in DataPath(); a builder may be given to vary it.
    void Build() { builder.Build(DataPath(), chapters); }

    QString Root() const { return m_root.path(); }
    QString DataPath() const { return m_root.filePath(QStringLiteral("Penwick")); }
    QString TempPath() const { return DataPath() + QStringLiteral("/Temp"); }
    QString ConfigFile() const { return DataPath() + QStringLiteral("/EDBConfig.EDBCfg"); }
    QString KeyFileName() const
    {
        return DataPath() + QLatin1Char('/') + ContentNames::KeyFileName;
    }

    // Rewrites one value of the key file (the file stays owner-only).
    void SetKey(const QString &key, const QString &value) const
    {
        QSettings settings(KeyFileName(), QSettings::IniFormat);
        settings.setValue(key, value);
    }

    ContentBuilder builder;
    QList<QByteArray> videos;
    QList<ContentBuilder::Chapter> chapters;

private:
    QTemporaryDir m_root;
};

// Engine, session, database and query as the program sets them up.
struct TestComponents
{
    explicit TestComponents(const TestInstallation &install)
    {
        engine.Signature = ContentNames::Signature;
        engine.BeforeStart = [&install](Engine &sender) {
            sender.ConfigPath = install.DataPath();
            sender.TempTablesPath = install.TempPath();
        };
        session.SessionName = ContentNames::SessionName;
        session.LoginUser = ContentNames::LoginUser;
        session.BeforeConnect = [&install](Session &sender) {
            const KeyFile keys = KeyFile::Read(install.KeyFileName());
            sender.SessionEngine().EncryptionPassword = keys.EncryptionPassword;
            sender.LoginPassword = keys.LoginPassword;
        };
        database.DatabaseName = ContentNames::DatabaseName;
    }

    Engine engine;
    Session session { engine };
    Database database { session };
    Query query { database };
};

// Every entry of a folder, hidden ones included.
inline QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// The content database of the installation in `dataPath`, changed behind the
// engine's back the way a damaged or hostile file would be: `sql` runs with
// `value` bound to the first statement that has a parameter (a QByteArray as
// a BLOB, anything else as text).
inline void ChangeContent(
    const QString &dataPath, const char *sql, const QVariant &value = QVariant())
{
    const QString file = dataPath + QStringLiteral("/Penwick2014/EDBDatabase.EDBCat");
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    const QByteArray bytes
        = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
    const char *rest = sql;
    bool bound = false;
    while (rest && *rest) {
        sqlite3_stmt *stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, rest, -1, &stmt, &rest), SQLITE_OK) << sqlite3_errmsg(db);
        if (!stmt)
            break;
        if (!bound && sqlite3_bind_parameter_count(stmt) > 0) {
            if (value.typeId() == QMetaType::QByteArray)
                sqlite3_bind_blob64(
                    stmt, 1, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_text64(stmt, 1, bytes.constData(), sqlite3_uint64(bytes.size()),
                    SQLITE_TRANSIENT, SQLITE_UTF8);
            bound = true;
        }
        const int rc = sqlite3_step(stmt);
        EXPECT_TRUE(rc == SQLITE_DONE || rc == SQLITE_ROW) << sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
}
