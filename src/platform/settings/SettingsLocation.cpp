#include "platform/settings/SettingsLocation.h"

#include "platform/settings/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace {

bool writableBySystem(const QString &path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

// $HOME, or the home folder of the user's account entry when it is not set.
QString homeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty() && QDir::isAbsolutePath(home))
        return home;
    if (const passwd *entry = ::getpwuid(::geteuid()))
        return QFile::decodeName(entry->pw_dir);
    return QDir::homePath();
}

} // namespace

SettingsLocation SettingsLocation::Choose(
    const QString &shared, const QString &userFolder, const WritableCheck &writable)
{
    const WritableCheck canWrite = writable ? writable : WritableCheck(&writableBySystem);
    const QFileInfo file(shared);
    // A new file goes through a new one beside it and a rename, so the folder
    // must take new files even when the file itself can be written.
    const bool exists = file.exists() || file.isSymLink();
    if (canWrite(file.absolutePath()) && (!exists || canWrite(shared)))
        return { shared, QString(), false };
    return { QDir(userFolder).filePath(file.fileName()), shared, true };
}

QString SettingsLocation::SharedFileName()
{
    return IniFile::ChangeFileExt(QCoreApplication::applicationFilePath(), QStringLiteral(".ini"));
}

QString SettingsLocation::UserFolder(const QString &application)
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = homeFolder() + QStringLiteral("/.config");
    return QDir::cleanPath(base + QLatin1Char('/') + application);
}

SettingsLocation SettingsLocation::ForThisUser(const QString &application)
{
    return Choose(SharedFileName(), UserFolder(application));
}
