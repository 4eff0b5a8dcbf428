#pragma once

#include <QString>

// The temporary chapter files: every entry of the temporary folder whose name
// ends in ".pnk", also those left by an earlier run.
namespace ChapterFiles {

// Deletes the regular files among the "*.pnk" entries directly in `folder`
// that nobody holds (LockedFile): a chapter file that this or another running
// copy of the program still plays stays. Links, folders and anything else of
// that name stay, nothing below the folder is looked at, nothing is waited
// for, and an entry that cannot be deleted stays without a report.
void DeleteAll(const QString &folder);

}
