#pragma once

#include "platform/db/Database.h"
#include "platform/db/Engine.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/settings/IniFile.h"

#include <QObject>

// The data module: what the whole program shares besides its windows, namely
// the settings file and the content database's engine, session, database and
// query. It is created first and destroyed last.
//
// Constructing it sets these up and starts the database engine; a
// failure there is not caught and ends start-up. DataModuleCreate connects the
// session; DataModuleDestroy stops the engine. The passwords are not part of
// the program: the session reads them from the installation's key file each
// time it connects.
class TdmPenwick : public QObject
{
    Q_OBJECT

public:
    // An empty settings file name means this user's settings file: the one
    // beside the executable, or the user's own (SettingsLocation).
    explicit TdmPenwick(const QString &settingsFileName = QString(), QObject *parent = nullptr);
    ~TdmPenwick() override;

    void PenwickEngineBeforeStart(Engine &Sender);
    void PenwickSessionBeforeConnect(Session &Sender);
    void DataModuleCreate();

    // Before the data module exists: reads the installation's key file and
    // engine configuration in TAppInfo::CommonDataPath and starts the login's
    // password hash on a worker thread, so the session's connect finds it
    // done. Safe from any thread; any failure is left to the connect, which
    // reports it as always.
    static void StartLoginAhead();
    void DataModuleDestroy();

    Engine PenwickEngine;
    Session PenwickSession;
    Database PenwickDatabase;
    Query PenwickQuery;
    IniFile RzRegIniFile1;

private:
    void loadComponents();
};

// The single instance, alive from the start of ProgramMain to its end.
extern TdmPenwick *dmPenwick;
