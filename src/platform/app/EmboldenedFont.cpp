#include "platform/app/EmboldenedFont.h"

#include "platform/app/SimpleGlyph.h"
#include "platform/app/TrueTypeFile.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace {

// Big-endian reads that fail softly: a font is outside input.
class Reader
{
public:
    explicit Reader(const QByteArray &data)
        : m_data(data)
    {
    }
    bool has(qsizetype at, qsizetype size) const
    {
        return at >= 0 && size >= 0 && at + size <= m_data.size();
    }
    quint16 u16(qsizetype at) const
    {
        return has(at, 2) ? qFromBigEndian<quint16>(m_data.constData() + at) : 0;
    }
    qint16 s16(qsizetype at) const { return qint16(u16(at)); }
    quint32 u32(qsizetype at) const
    {
        return has(at, 4) ? qFromBigEndian<quint32>(m_data.constData() + at) : 0;
    }
    quint8 u8(qsizetype at) const { return has(at, 1) ? quint8(m_data[at]) : 0; }

private:
    const QByteArray &m_data;
};

using TrueType::Put16;
using TrueType::Put32;
using TrueType::Set16;
using TrueType::Set32;

std::optional<SimpleGlyph> readSimpleGlyph(const QByteArray &data)
{
    const Reader r(data);
    const int contours = r.s16(0);
    if (contours <= 0 || !r.has(10, 2 * contours + 2))
        return std::nullopt;
    SimpleGlyph glyph;
    int last = -1;
    for (int c = 0; c < contours; ++c) {
        const int end = r.u16(10 + 2 * c);
        if (end <= last)
            return std::nullopt;
        glyph.ends.push_back(last = end);
    }
    const int count = last + 1;
    qsizetype at = 10 + 2 * contours;
    at += 2 + r.u16(at); // the glyph's program
    std::vector<quint8> flags;
    flags.reserve(size_t(count));
    while (int(flags.size()) < count) {
        if (!r.has(at, 1))
            return std::nullopt;
        const quint8 flag = r.u8(at++);
        int repeat = 1;
        if (flag & 0x08) {
            if (!r.has(at, 1))
                return std::nullopt;
            repeat += r.u8(at++);
        }
        for (int i = 0; i < repeat && int(flags.size()) < count; ++i)
            flags.push_back(flag);
    }
    glyph.points.resize(size_t(count));
    // Coordinates are deltas: short (one byte, with its sign in the flag),
    // repeated (none) or long (two bytes).
    auto readAxis = [&](quint8 shortBit, quint8 sameBit, double SimpleGlyph::Point::*axis) {
        int value = 0;
        for (int i = 0; i < count; ++i) {
            const quint8 flag = flags[size_t(i)];
            if (flag & shortBit) {
                if (!r.has(at, 1))
                    return false;
                const int delta = r.u8(at++);
                value += (flag & sameBit) ? delta : -delta;
            } else if (!(flag & sameBit)) {
                if (!r.has(at, 2))
                    return false;
                value += r.s16(at);
                at += 2;
            }
            glyph.points[size_t(i)].*axis = value;
        }
        return true;
    };
    if (!readAxis(0x02, 0x10, &SimpleGlyph::Point::x)
        || !readAxis(0x04, 0x20, &SimpleGlyph::Point::y))
        return std::nullopt;
    for (int i = 0; i < count; ++i)
        glyph.points[size_t(i)].onCurve = flags[size_t(i)] & 0x01;
    return glyph;
}

struct Box
{
    int xMin = 0;
    int yMin = 0;
    int xMax = 0;
    int yMax = 0;
};

// The glyph in the plainest form: no program, every coordinate a two-byte
// delta. Its box is returned through `box`.
QByteArray writeSimpleGlyph(const SimpleGlyph &glyph, Box &box)
{
    std::vector<int> xs;
    std::vector<int> ys;
    for (const SimpleGlyph::Point &p : glyph.points) {
        xs.push_back(int(std::lround(p.x)));
        ys.push_back(int(std::lround(p.y)));
    }
    box = { *std::min_element(xs.begin(), xs.end()), *std::min_element(ys.begin(), ys.end()),
        *std::max_element(xs.begin(), xs.end()), *std::max_element(ys.begin(), ys.end()) };
    QByteArray out;
    Put16(out, quint16(glyph.ends.size()));
    Put16(out, quint16(box.xMin));
    Put16(out, quint16(box.yMin));
    Put16(out, quint16(box.xMax));
    Put16(out, quint16(box.yMax));
    for (const int end : glyph.ends)
        Put16(out, quint16(end));
    Put16(out, 0); // no program
    for (const SimpleGlyph::Point &p : glyph.points)
        out.append(char(p.onCurve ? 0x01 : 0x00));
    int last = 0;
    for (const int x : xs) {
        Put16(out, quint16(x - last));
        last = x;
    }
    last = 0;
    for (const int y : ys) {
        Put16(out, quint16(y - last));
        last = y;
    }
    return out;
}

// A glyph made of other glyphs, without the program that may follow them.
QByteArray withoutProgram(QByteArray composite)
{
    const Reader r(composite);
    qsizetype at = 10;
    for (;;) {
        if (!r.has(at, 4))
            return composite;
        const quint16 flags = r.u16(at);
        Set16(composite, at, flags & ~0x0100);
        at += 4 + ((flags & 0x0001) ? 4 : 2);
        if (flags & 0x0008)
            at += 2;
        else if (flags & 0x0040)
            at += 4;
        else if (flags & 0x0080)
            at += 8;
        if (!(flags & 0x0020))
            break;
    }
    return composite.left(std::min(at, composite.size()));
}

QByteArray nameTable(const QString &family, const QString &postScript)
{
    const std::pair<quint16, QString> names[]
        = { { 1, family }, { 2, QStringLiteral("Regular") }, { 4, family }, { 6, postScript } };
    QByteArray table;
    QByteArray strings;
    Put16(table, 0); // format
    Put16(table, quint16(std::size(names)));
    Put16(table, quint16(6 + 12 * std::size(names))); // where the strings start
    for (const auto &[id, text] : names) {
        QByteArray utf16;
        for (const QChar c : text)
            Put16(utf16, c.unicode());
        Put16(table, 3); // Windows
        Put16(table, 1); // Unicode BMP
        Put16(table, 0x0409); // English (United States)
        Put16(table, id);
        Put16(table, quint16(utf16.size()));
        Put16(table, quint16(strings.size()));
        strings += utf16;
    }
    return table + strings;
}

} // namespace

QByteArray EmboldenedTrueType(
    const QByteArray &font, double strengthEm, const QString &family, const QString &postScript)
{
    const Reader r(font);
    if (r.u32(0) != 0x00010000 || !r.has(0, 12))
        return {};
    const int tableCount = r.u16(4);
    if (!r.has(12, 16 * tableCount))
        return {};
    std::map<QByteArray, QByteArray> tables;
    for (int i = 0; i < tableCount; ++i) {
        const qsizetype record = 12 + 16 * i;
        const QByteArray tag = font.mid(record, 4);
        const qsizetype offset = r.u32(record + 8);
        const qsizetype length = r.u32(record + 12);
        // A font engine reads the first of two tables with one tag.
        if (!r.has(offset, length) || tables.count(tag))
            return {};
        tables[tag] = font.mid(offset, length);
    }
    for (const char *needed : { "head", "maxp", "loca", "glyf", "hhea", "hmtx", "cmap" }) {
        if (!tables.count(needed))
            return {};
    }
    // What belongs to the regular outlines: their programs, the values the
    // programs read, their bitmaps and their per-size measurements.
    for (const char *dropped : { "fpgm", "prep", "cvt ", "hdmx", "LTSH", "VDMX", "EBDT", "EBLC",
             "EBSC", "BDF ", "DSIG", "gasp" })
        tables.erase(dropped);

    QByteArray &head = tables["head"];
    const QByteArray &glyf = tables["glyf"];
    const QByteArray &loca = tables["loca"];
    QByteArray &hmtx = tables["hmtx"];
    const Reader headR(head);
    const Reader locaR(loca);
    const Reader glyfR(glyf);
    const Reader hmtxR(hmtx);
    if (!headR.has(0, 54) || !Reader(tables["maxp"]).has(0, 6)
        || !Reader(tables["hhea"]).has(0, 36))
        return {};
    const int unitsPerEm = headR.u16(18);
    // A font engine reads any format but 0 as long offsets.
    const int locationFormat = headR.s16(50);
    if (locationFormat != 0 && locationFormat != 1)
        return {};
    const bool longOffsets = locationFormat == 1;
    const int glyphs = Reader(tables["maxp"]).u16(4);
    const int metrics = Reader(tables["hhea"]).u16(34);
    if (unitsPerEm == 0 || metrics == 0 || metrics > glyphs
        || !locaR.has(0, qsizetype(glyphs + 1) * (longOffsets ? 4 : 2))
        || !hmtxR.has(0, 4 * qsizetype(metrics) + 2 * qsizetype(glyphs - metrics)))
        return {};
    auto glyphOffset = [&](int g) -> qsizetype {
        return longOffsets ? qsizetype(locaR.u32(4 * g)) : qsizetype(locaR.u16(2 * g)) * 2;
    };
    auto lsbAt = [&](int g) -> qsizetype {
        return g < metrics ? 4 * qsizetype(g) + 2 : 4 * qsizetype(metrics) + 2 * (g - metrics);
    };

    const double half = strengthEm * unitsPerEm / 2;
    // Far more than a face of thousands of glyphs needs (Tahoma: under a
    // million), and a bound on the start-up's cost for a crafted one.
    qint64 budget = qint64(1) << 24;
    QByteArray newGlyf;
    QByteArray newLoca;
    Box all { 32767, 32767, -32768, -32768 };
    for (int g = 0; g < glyphs; ++g) {
        Put32(newLoca, quint32(newGlyf.size()));
        const qsizetype from = glyphOffset(g);
        const qsizetype to = glyphOffset(g + 1);
        if (to == from)
            continue; // no outline (a space)
        // A font engine reads a glyph whose data seems to end before it
        // starts up to the end of the outlines.
        if (to < from)
            return {};
        if (!glyfR.has(from, to - from) || to - from < 10)
            return {};
        const QByteArray data = glyf.mid(from, to - from);
        const Reader gr(data);
        QByteArray written;
        Box box { gr.s16(2), gr.s16(4), gr.s16(6), gr.s16(8) };
        if (gr.s16(0) < 0) {
            written = withoutProgram(data);
        } else {
            std::optional<SimpleGlyph> glyph = readSimpleGlyph(data);
            if (!glyph)
                return {};
            glyph->Thicken(half, budget);
            const int oldXMin = box.xMin;
            written = writeSimpleGlyph(*glyph, box);
            // The glyph stays where it stood: its left side bearing follows
            // its new left edge.
            const qsizetype at = lsbAt(g);
            Set16(hmtx, at, quint16(hmtxR.s16(at) + (box.xMin - oldXMin)));
        }
        all = { std::min(all.xMin, box.xMin), std::min(all.yMin, box.yMin),
            std::max(all.xMax, box.xMax), std::max(all.yMax, box.yMax) };
        newGlyf += written;
        while (newGlyf.size() % 4 != 0)
            newGlyf.append('\0');
    }
    Put32(newLoca, quint32(newGlyf.size()));

    Set16(head, 36, quint16(all.xMin));
    Set16(head, 38, quint16(all.yMin));
    Set16(head, 40, quint16(all.xMax));
    Set16(head, 42, quint16(all.yMax));
    Set16(head, 50, 1); // long offsets
    Set32(head, 8, 0); // the whole file's checksum, set when it is assembled
    tables["glyf"] = newGlyf;
    tables["loca"] = newLoca;
    tables["name"] = nameTable(family, postScript);
    // In tag order, as the table directory wants.
    std::vector<TrueType::Table> ordered;
    for (const auto &[tag, data] : tables)
        ordered.push_back({ tag, data });
    return TrueType::File(ordered);
}
