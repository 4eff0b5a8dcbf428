#pragma once

#include "platform/app/Exception.h"
#include "platform/db/ContentNames.h"
#include "platform/db/KeyFile.h"

#include <QList>
#include <QString>

// Bad input or a failed step of building an installation.
PENWICK_DECLARE_EXCEPTION(EContentError, Exception)

// Makes a complete content installation in a data folder: the engine
// configuration with the user "sa", the key file, the database with its
// Chapters table and an empty temporary folder.
//
// Everything is built in a hidden sibling folder and renamed into place at the
// end, so a failure at any step leaves the target exactly as it was.
class ContentBuilder
{
public:
    struct Chapter
    {
        QString FileName;
        QString Title;
    };

    static constexpr int ChapterCount = 8;

    // What the installation is made with; fresh passwords unless replaced.
    QString Signature = ContentNames::Signature;
    KeyFile Keys = KeyFile::Generate();

    // Raises EContentError with a message for the user on bad input (not
    // eight chapters, a missing, unreadable or empty file, an empty title, a
    // target that exists with content) or a failed step.
    void Build(const QString &target, const QList<Chapter> &chapters) const;
    // Raises EContentError unless the target can take a new installation:
    // it is missing or an empty folder, inside a folder that exists.
    static void CheckTarget(const QString &target);

private:
    void checkInput(const QString &target, const QList<Chapter> &chapters) const;
    void makeInstallation(const QString &folder, const QList<Chapter> &chapters) const;
    void makeDatabase(const QString &fileName, const QList<Chapter> &chapters) const;
};
