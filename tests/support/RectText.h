#pragma once

#include <QRect>
#include <QString>
#include <string>

// A rectangle as "x,y widthxheight", for messages and tables of cases.
inline std::string RectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}
