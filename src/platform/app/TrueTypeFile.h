#pragma once

#include <QByteArray>
#include <QtEndian>
#include <vector>

// Writing TrueType font files: numbers big-endian, and the table directory.
namespace TrueType {

struct Table
{
    QByteArray tag; // four letters
    QByteArray data;
};

// A font file of these tables, in this order, each on a four-byte
// boundary, with the tables' checksums and, in the first 'head' table, the
// whole file's.
QByteArray File(const std::vector<Table> &tables);

inline void Put16(QByteArray &out, quint16 value)
{
    out.append(char(value >> 8));
    out.append(char(value & 0xff));
}

inline void Put32(QByteArray &out, quint32 value)
{
    Put16(out, quint16(value >> 16));
    Put16(out, quint16(value & 0xffff));
}

inline void Set16(QByteArray &data, qsizetype at, quint16 value)
{
    qToBigEndian<quint16>(value, data.data() + at);
}

inline void Set32(QByteArray &data, qsizetype at, quint32 value)
{
    qToBigEndian<quint32>(value, data.data() + at);
}

} // namespace TrueType
