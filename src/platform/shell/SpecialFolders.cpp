/*
 * Maps the one known folder id to a path from an environment variable or /var/lib, with "/"
 * separators and no trailing slash.
 */
#include "platform/shell/SpecialFolders.h"

#include <QDir>

namespace SpecialFolders {

QString GetFolderPath(int csidl)
{
    if (csidl != CSIDL_COMMON_APPDATA)
        return QString();
    QString folder = qEnvironmentVariable(CommonAppDataVariable);
    if (folder.isEmpty())
        folder = QStringLiteral("/var/lib");
    folder = QDir::fromNativeSeparators(folder);
    // The size check keeps a lone "/" from being chopped to nothing.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace SpecialFolders
