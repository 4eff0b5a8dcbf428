#pragma once

#include "platform/files/LockedFile.h"

#include <QString>

class Query;

// Fetches one chapter from the content database: its title, and its video
// written whole to a new file under a fresh braced GUID name with ".pnk" in
// the given folder. The query is closed afterwards, also after a failure.
class ChapterQuery
{
public:
    struct Chapter
    {
        QString Title;
        QString FileName;
        // The chapter file, held from its creation: no running copy of the
        // program deletes it until this lets it go.
        LockedFile File;
    };

    ChapterQuery() = delete;

    // Raises the database's or the file's error; then no file is left behind.
    static Chapter Fetch(Query &query, int chapter, const QString &folder);
};
