#include "chapters/ChapterQuery.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

#include <QUuid>

ChapterQuery::Chapter ChapterQuery::Fetch(Query &query, int chapter, const QString &folder)
{
    const QString fileName = folder + QLatin1Char('/')
        + QUuid::createUuid().toString(QUuid::WithBraces) + QStringLiteral(".pnk");

    struct CloseOnExit
    {
        Query &query;
        ~CloseOnExit() { query.Close(); }
    } closer { query };

    query.Close();
    query.SQL.clear();
    query.SQL.append(QStringLiteral("SELECT Title,RawData"));
    query.SQL.append(QStringLiteral("FROM Chapters"));
    query.SQL.append(QStringLiteral("WHERE Chapter = :Chapter"));
    query.ParamByName(QStringLiteral("Chapter")).SetAsInteger(chapter);
    query.RequestSensitive = true;
    query.Open();
    // A missing row would otherwise give an empty title and an empty video.
    if (query.Eof()) {
        throw EDatabaseError(
            QStringLiteral("Chapter %1 is not in the content database.").arg(chapter));
    }

    Chapter result;
    result.Title = query.FieldByName(QStringLiteral("Title")).AsString();
    const Field &video = query.FieldByName(QStringLiteral("RawData"));
    // Checked before the file is made: a null, empty or non-BLOB value would
    // otherwise give an empty or text "video" that only fails in the player.
    if (!video.IsBlob() || video.DataSize() == 0) {
        throw EDatabaseError(
            QStringLiteral("Chapter %1 has no video in the content database.").arg(chapter));
    }
    result.File = video.SaveToFile(fileName);
    result.FileName = fileName;
    return result;
}
