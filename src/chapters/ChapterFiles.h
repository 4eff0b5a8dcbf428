#pragma once

#include <QString>

// The temporary chapter files: every entry of the temporary folder whose name
// ends in ".pnk", also those left by an earlier run.
namespace ChapterFiles {

// Deletes the regular files among the "*.pnk" entries directly in `folder`.
// Links, folders and anything else of that name stay, nothing below the folder
// is looked at, and an entry that cannot be deleted stays without a report.
void DeleteAll(const QString &folder);

}
