#pragma once

#include <QByteArray>
#include <QString>

// The Windows-1252 code page, which the settings file is written in and read in
// when it carries no byte-order mark. Qt's own converters do not offer it.
class Windows1252
{
public:
    Windows1252() = delete;

    static QString decode(const QByteArray &bytes);
    // Characters outside the code page become "?".
    static QByteArray encode(const QString &text);
};
