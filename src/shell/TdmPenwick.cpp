/*
 * Sets up the data module. The session takes the engine, the database takes the session and the
 * query takes the database, so they are built in that order, along with the settings file.
 * loadComponents gives the engine its file names, its log categories and its BeforeStart hook, and
 * gives the session its BeforeConnect hook. The engine hook points it at TAppInfo's folders. The
 * session hook reads the passwords from the key file. StartLoginAhead is static and reads the same
 * key file and engine configuration before any instance exists.
 */
#include "shell/TdmPenwick.h"

#include "platform/db/ContentNames.h"
#include "platform/db/EngineConfiguration.h"
#include "platform/db/KeyFile.h"
#include "shell/ApplicationInfo.h"

TdmPenwick *dmPenwick = nullptr;

namespace {

const QString ConfigName = QStringLiteral("EDBConfig");
const QString ConfigExtension = QStringLiteral(".EDBCfg");

SettingsLocation settingsLocation(const QString &fileName)
{
    // Any other name is used as the settings file itself.
    if (fileName.isEmpty())
        return SettingsLocation::ForThisUser(AppName);
    return { fileName, QString(), false };
}

} // namespace

TdmPenwick::TdmPenwick(const QString &settingsFileName, QObject *parent)
    : QObject(parent)
    , PenwickSession(PenwickEngine)
    , PenwickDatabase(PenwickSession)
    , PenwickQuery(PenwickDatabase)
    , RzRegIniFile1(settingsLocation(settingsFileName))
{
    setObjectName(QStringLiteral("dmPenwick"));
    // The names and hooks are all in place before the engine is made active.
    loadComponents();
    // The engine is stored active: it starts at the end of loading, and a
    // failure here leaves the constructor.
    PenwickEngine.SetActive(true);
}

TdmPenwick::~TdmPenwick() = default;

void TdmPenwick::loadComponents()
{
    PenwickEngine.ConfigName = ConfigName;
    PenwickEngine.ConfigExtension = ConfigExtension;
    PenwickEngine.LockExtension = QStringLiteral(".EDBLck");
    PenwickEngine.LogExtension = QStringLiteral(".EDBLog");
    PenwickEngine.LogCategories = EngineLog::Information | EngineLog::Warning | EngineLog::Error;
    PenwickEngine.CatalogName = QStringLiteral("EDBDatabase");
    PenwickEngine.CatalogExtension = QStringLiteral(".EDBCat");
    PenwickEngine.Signature = ContentNames::Signature;
    PenwickEngine.BeforeStart = [this](Engine &sender) { PenwickEngineBeforeStart(sender); };

    PenwickSession.SessionName = ContentNames::SessionName;
    PenwickSession.LoginUser = ContentNames::LoginUser;
    PenwickSession.BeforeConnect = [this](Session &sender) { PenwickSessionBeforeConnect(sender); };

    PenwickDatabase.DatabaseName = ContentNames::DatabaseName;
}

void TdmPenwick::PenwickEngineBeforeStart(Engine &Sender)
{
    // Both paths come from TAppInfo, so TAppInfo::Initialize must have run first. ProgramMain
    // calls it before anything else.
    Sender.ConfigPath = TAppInfo::CommonDataPath();
    Sender.TempTablesPath = TAppInfo::TempPath();
}

void TdmPenwick::PenwickSessionBeforeConnect(Session &Sender)
{
    // The key file is read again at every connect, from the folder the running engine uses.
    const KeyFile keys = KeyFile::Read(
        Sender.SessionEngine().RunningConfigPath() + QLatin1Char('/') + ContentNames::KeyFileName);
    Sender.SessionEngine().EncryptionPassword = keys.EncryptionPassword;
    Sender.LoginPassword = keys.LoginPassword;
}

void TdmPenwick::StartLoginAhead()
{
    // This runs on a worker thread, so every exception is kept here and none escapes the
    // std::async task.
    try {
        const QString folder = TAppInfo::CommonDataPath() + QLatin1Char('/');
        const KeyFile keys = KeyFile::Read(folder + ContentNames::KeyFileName);
        // This is the engine's own configuration file. For example, the folder plus "EDBConfig"
        // plus ".EDBCfg" gives "…/EDBConfig.EDBCfg".
        EngineConfiguration::Read(folder + ConfigName + ConfigExtension)
            .DeriveLoginAhead(ContentNames::LoginUser, keys.LoginPassword);
    } catch (...) {
        // Nothing started: the connect hashes by itself and reports failures.
    }
}

void TdmPenwick::DataModuleCreate()
{
    // The engine is active before the session connects, which is the step that runs
    // PenwickSessionBeforeConnect.
    PenwickEngine.SetActive(true);
    PenwickSession.SetConnected(true);
}

void TdmPenwick::DataModuleDestroy()
{
    PenwickEngine.SetActive(false);
}
