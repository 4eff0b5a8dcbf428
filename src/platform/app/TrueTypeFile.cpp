/*
 * Builds a whole TrueType font file in memory: a 12-byte header with the binary-search fields, one
 * 16-byte directory entry per table (tag, checksum, offset, length), then the table bodies, each
 * padded with zeros to four bytes. The 'head' table is patched last, because its adjustment
 * depends on every byte written before it.
 */
#include "platform/app/TrueTypeFile.h"

#include <algorithm>

namespace {

// Sums the data as big-endian 32-bit words, padding the tail with zeros; the sum wraps modulo
// 2^32.
quint32 checksum(const QByteArray &data)
{
    quint32 sum = 0;
    QByteArray padded = data;
    while (padded.size() % 4 != 0)
        padded.append('\0');
    for (qsizetype i = 0; i < padded.size(); i += 4)
        sum += qFromBigEndian<quint32>(padded.constData() + i);
    return sum;
}

} // namespace

QByteArray TrueType::File(const std::vector<Table> &tables)
{
    const auto count = quint16(tables.size());
    quint16 power = 1;
    quint16 log2 = 0;
    // power ends as the largest power of two not above count: for 10 tables, power 8 and log2 3,
    // so the header gets 128 and a range shift of 160 - 128 = 32.
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    Put32(out, 0x00010000);
    Put16(out, count);
    Put16(out, quint16(power * 16));
    Put16(out, log2);
    Put16(out, quint16(count * 16 - power * 16));
    const qsizetype offset = 12 + 16 * count;
    QByteArray body;
    for (const auto &[tag, data] : tables) {
        out.append(tag);
        Put32(out, checksum(data));
        Put32(out, quint32(offset + body.size()));
        Put32(out, quint32(data.size()));
        body += data;
        while (body.size() % 4 != 0)
            body.append('\0');
    }
    out += body;
    const auto head = std::find_if(
        tables.begin(), tables.end(), [](const Table &table) { return table.tag == "head"; });
    if (head != tables.end() && head->data.size() >= 12) {
        // Reads the 'head' offset back from its directory entry, 8 bytes past the entry's start
        // (after tag and checksum).
        const qsizetype at = qFromBigEndian<quint32>(
            out.constData() + 12 + 16 * std::distance(tables.begin(), head) + 8);
        Set32(out, at + 8, 0xB1B0AFBA - checksum(out));
    }
    return out;
}
