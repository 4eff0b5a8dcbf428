#pragma once

#include <QString>

// The fixed names shared by the program's data module and the content builder,
// so that what the builder installs is what the program opens.
namespace ContentNames {

// Identifies the files of this program's engine; a configuration or database
// carrying another one is refused.
inline const QString Signature = QStringLiteral("penwick-content-engine-2014");
inline const QString DatabaseName = QStringLiteral("Penwick2014");
inline const QString SessionName = QStringLiteral("Penwick2014");
inline const QString LoginUser = QStringLiteral("sa");
// The owner-only file in the configuration folder that holds the engine's
// encryption password and the login password.
inline const QString KeyFileName = QStringLiteral("Penwick.key");
inline const QString TempFolderName = QStringLiteral("Temp");

} // namespace ContentNames
