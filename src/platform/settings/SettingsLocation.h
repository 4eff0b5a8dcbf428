#pragma once

#include <QString>
#include <functional>

// Where this user's settings file lies.
//
// The file is named after the executable and lies beside it while this user
// can write it there: the folder, and the file itself when it exists. Where
// the user cannot (a program installed in a system folder, or a copy that
// another user owns), each user has a file of the same name and format in
// their configuration folder, $XDG_CONFIG_HOME/<application> (by default
// ~/.config/<application>). That file starts as a copy of the shared one
// beside the executable, where that can be read: the shared file is read in
// its place until the first write creates it.
struct SettingsLocation
{
    // The file that is read and written.
    QString FileName;
    // Read in FileName's place while FileName does not exist; empty for none.
    // A seed that cannot be read counts as no seed.
    QString SeedFileName;
    // FileName's missing folders are made, owner-only, at the first write.
    bool MakeFolders = false;

    // Whether this user may write at a path (folder or file).
    using WritableCheck = std::function<bool(const QString &path)>;

    // The location for the shared file `shared` (beside the executable) and
    // the user's own folder `userFolder`. `writable` defaults to asking the
    // system with this user's effective ids.
    static SettingsLocation Choose(
        const QString &shared, const QString &userFolder, const WritableCheck &writable = {});
    // The executable's path with its extension replaced by ".ini".
    static QString SharedFileName();
    // $XDG_CONFIG_HOME/`application`, or ~/.config/`application` when the
    // variable is unset, empty or not an absolute path.
    static QString UserFolder(const QString &application);
    // Choose() for this program and this user.
    static SettingsLocation ForThisUser(const QString &application);
};
