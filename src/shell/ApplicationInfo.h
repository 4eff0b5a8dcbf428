#pragma once

#include <QString>

// The application name: window caption, chapter-title pane at start-up and the
// last component of the data folder.
inline const QString AppName = QStringLiteral("Penwick");

// Application information, filled once at start-up by Initialize and read-only
// afterwards.
class TAppInfo
{
public:
    TAppInfo() = delete;

    static void Initialize();

    static const QString &Copyright() { return s_copyright; }
    static const QString &CommonDataPath() { return s_commonDataPath; }
    static const QString &TempPath() { return s_tempPath; }

    // The notice text for a given year.
    static QString CopyrightForYear(int year);

private:
    // The special folder's path + "/" + AppName.
    static QString GetAppDataFolder(int csidl);

    static QString s_copyright;
    static QString s_commonDataPath;
    static QString s_tempPath;
};
