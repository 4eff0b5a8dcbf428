#pragma once

#include <QString>

// Explains to a user why a file or folder of a shared installation is closed
// to them, from its owner, group and permissions (or those of the folder above
// it that is closed to them): the group whose members may use it, or that it
// was made for its owner alone. Empty when the path cannot be examined or the
// user is the owner.
namespace AccessDenied {

QString Explain(const QString &path);

// Appends Explain's text to `message` when `error` is EACCES and there is one.
void AppendTo(QString &message, int error, const QString &path);

} // namespace AccessDenied
