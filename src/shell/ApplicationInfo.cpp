#include "shell/ApplicationInfo.h"

#include "platform/shell/SpecialFolders.h"

#include <QDate>

QString TAppInfo::s_copyright;
QString TAppInfo::s_commonDataPath;
QString TAppInfo::s_tempPath;

void TAppInfo::Initialize()
{
    // The year is read once: a run past midnight of 31 December keeps it.
    s_copyright = CopyrightForYear(QDate::currentDate().year());
    s_commonDataPath = GetAppDataFolder(SpecialFolders::CSIDL_COMMON_APPDATA);
    s_tempPath = s_commonDataPath + QStringLiteral("/Temp");
}

QString TAppInfo::CopyrightForYear(int year)
{
    return QStringLiteral("Copyright \u00A9 %1 Penwick Learning. All rights reserved.").arg(year);
}

QString TAppInfo::GetAppDataFolder(int csidl)
{
    // The root folder is the one folder that already ends with "/".
    const QString folder = SpecialFolders::GetFolderPath(csidl);
    return (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')) + AppName;
}
