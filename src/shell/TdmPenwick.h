#pragma once

#include "platform/settings/IniFile.h"

#include <QObject>

// The data module: the non-visual components the whole program shares. It owns
// the settings file and the content database's engine, session, database and
// query. It is created first and destroyed last.
//
// Constructing it loads its components and starts the database engine; a
// failure there is not caught and ends start-up. DataModuleCreate connects the
// session; DataModuleDestroy stops the engine.
class TdmPenwick : public QObject
{
    Q_OBJECT

public:
    // An empty settings file name means the one beside the executable.
    explicit TdmPenwick(const QString &settingsFileName = QString(), QObject *parent = nullptr);
    ~TdmPenwick() override;

    void DataModuleCreate();
    void DataModuleDestroy();

    IniFile RzRegIniFile1;
};

// The single instance, alive from the start of ProgramMain to its end.
extern TdmPenwick *dmPenwick;
