#pragma once

#include "platform/app/Exception.h"
#include "platform/db/ContentNames.h"
#include "platform/db/KeyFile.h"

#include <QList>
#include <QString>
#include <atomic>
#include <functional>

// Bad input or a failed step of building an installation.
PENWICK_DECLARE_EXCEPTION(EContentError, Exception)

// Makes a complete content installation in a data folder: the engine
// configuration with the user "sa", the key file, the database with its
// Chapters table and an empty temporary folder.
//
// Everything is built in a hidden sibling folder and renamed into place at the
// end, so a failure at any step leaves the target exactly as it was. Folders
// missing above the target are made first (0700, or 0755 for a group, whose
// members pass through them, whatever the umask) and taken away again when
// the build fails.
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
    // The group whose members may use the installation: its folders are
    // opened to the group (0750), the key file, configuration and database
    // made readable (0640) and the temporary folder writable by it, with the
    // sticky bit (1770), so members write their own chapter files and cannot
    // remove each other's. Empty: the installation is its owner's alone
    // (folders 0700, files 0600), whatever the umask it is made under.
    QString Group;
    // Checked between the steps; when set, the build stops, removes its work
    // folder and raises EContentError.
    const std::atomic<bool> *Interrupted = nullptr;

    // Raises EContentError with a message for the user on bad input (not
    // eight chapters, a missing, unreadable or empty file, an empty title, a
    // target that exists with content) or a failed step.
    void Build(const QString &target, const QList<Chapter> &chapters) const;
    // The same, with the chapters made by `makeChapters` once the target is
    // checked and the work folder exists (for videos that take long to make).
    void Build(const QString &target, const std::function<QList<Chapter>()> &makeChapters) const;
    // Raises EContentError unless the target can take a new installation:
    // it is missing or an empty folder (not a symbolic link), and the nearest
    // folder above it that exists can be written.
    static void CheckTarget(const QString &target);
    // Raises EContentError unless Group is empty or names a group that this
    // user may give files to.
    void CheckGroup() const;

    // Work folders are locked while their build runs; one that nobody
    // holds was left by a killed run. Removes those of `prefix` in `folder`
    // that belong to this user.
    static void RemoveStaleWorkFolders(const QString &folder, const QString &prefix);
    // Locks a work folder for the life of the returned descriptor (-1 when
    // it cannot be locked).
    static int LockWorkFolder(const QString &folder);
    // The prefix of the hidden work folder beside a target.
    static QString WorkFolderPrefix(const QString &target);

private:
    void checkInput(const QString &target, const QList<Chapter> &chapters) const;
    void makeInstallation(const QString &folder, const QList<Chapter> &chapters) const;
    void makeDatabase(const QString &fileName, const QList<Chapter> &chapters) const;
    void shareWithGroup(const QString &folder) const;
    void checkInterrupted() const;
};
