#pragma once

#include <QString>

// Special folders of the desktop, by the ids the program knows.
namespace SpecialFolders {

constexpr int CSIDL_COMMON_APPDATA = 0x23;

// The environment variable that replaces the common application-data folder
// (for tests, the demo run and installs without root).
inline constexpr char CommonAppDataVariable[] = "PENWICK_COMMON_APPDATA";

// The folder's current path with "/" separators and no separator at the end;
// creates nothing. The common application-data folder is /var/lib unless
// PENWICK_COMMON_APPDATA names another. Unknown ids give an empty text.
QString GetFolderPath(int csidl);

} // namespace SpecialFolders
