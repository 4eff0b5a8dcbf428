#pragma once

// TrueType fonts made in memory: glyphs of straight-edged contours, in
// tables a test may change, reorder or repeat (TrueType::File writes them
// in the order given) to make the malformed shapes a font file may have.
#include "platform/app/TrueTypeFile.h"

#include <QByteArray>
#include <QPoint>
#include <algorithm>
#include <vector>

namespace TrueTypeFont {

// Contours of on-curve points, each closed back to its first point.
using Glyph = std::vector<std::vector<QPoint>>;

using TrueType::Put16;
using TrueType::Put32;
using TrueType::Set16;
using TrueType::Set32;
using TrueType::Table;

// A simple glyph: every point on the curve, every coordinate a two-byte
// delta; no program.
inline QByteArray GlyphData(const Glyph &glyph)
{
    QByteArray out;
    if (glyph.empty())
        return out;
    int xMin = 32767, yMin = 32767, xMax = -32768, yMax = -32768;
    for (const auto &contour : glyph)
        for (const QPoint &p : contour) {
            xMin = std::min(xMin, p.x());
            yMin = std::min(yMin, p.y());
            xMax = std::max(xMax, p.x());
            yMax = std::max(yMax, p.y());
        }
    Put16(out, int(glyph.size()));
    for (const int value : { xMin, yMin, xMax, yMax })
        Put16(out, value);
    int end = -1;
    for (const auto &contour : glyph)
        Put16(out, end += int(contour.size()));
    Put16(out, 0); // no program
    out.append(QByteArray(end + 1, char(0x01)));
    for (const bool x : { true, false }) {
        int last = 0;
        for (const auto &contour : glyph)
            for (const QPoint &p : contour) {
                const int value = x ? p.x() : p.y();
                Put16(out, value - last);
                last = value;
            }
    }
    return out;
}

// The tables a font of these glyphs needs, in tag order: 'cmap' (mapping
// no character), 'glyf', 'head' (1,000 units per em), 'hhea', 'hmtx'
// (every glyph 600 units wide), 'loca' (long offsets) and 'maxp'.
inline std::vector<Table> Tables(const std::vector<Glyph> &glyphs)
{
    QByteArray glyf;
    QByteArray loca;
    int points = 0;
    int contours = 0;
    for (const Glyph &glyph : glyphs) {
        Put32(loca, quint32(glyf.size()));
        glyf += GlyphData(glyph);
        while (glyf.size() % 4 != 0)
            glyf.append('\0');
        int count = 0;
        for (const auto &contour : glyph)
            count += int(contour.size());
        points = std::max(points, count);
        contours = std::max(contours, int(glyph.size()));
    }
    Put32(loca, quint32(glyf.size()));

    QByteArray head;
    Put32(head, 0x00010000); // version
    Put32(head, 0x00010000); // revision
    Put32(head, 0); // checksum adjustment
    Put32(head, 0x5F0F3CF5); // magic
    Put16(head, 0x000B); // flags
    Put16(head, 1000); // units per em
    head.append(QByteArray(16, '\0')); // created, modified
    for (const int value : { 0, 0, 1000, 1000 })
        Put16(head, value); // box
    Put16(head, 0); // style
    Put16(head, 8); // smallest readable size
    Put16(head, 2); // direction hint
    Put16(head, 1); // long offsets
    Put16(head, 0); // glyph data format

    QByteArray hhea;
    Put32(hhea, 0x00010000);
    for (const int value : { 800, -200, 0, 600, 0, 0, 1000, 1, 0, 0, 0, 0, 0, 0, 0 })
        Put16(hhea, value);
    Put16(hhea, int(glyphs.size())); // advances given

    QByteArray hmtx;
    for (size_t g = 0; g < glyphs.size(); ++g) {
        Put16(hmtx, 600);
        Put16(hmtx, 0);
    }

    QByteArray maxp;
    Put32(maxp, 0x00010000);
    Put16(maxp, int(glyphs.size()));
    Put16(maxp, points);
    Put16(maxp, contours);
    maxp.append(QByteArray(22, '\0'));
    Set16(maxp, 14, 2); // zones

    QByteArray cmap;
    Put16(cmap, 0); // version
    Put16(cmap, 1); // one subtable
    Put16(cmap, 3); // Windows
    Put16(cmap, 1); // Unicode BMP
    Put32(cmap, 12);
    for (const int value : { 4, 24, 0, 2, 2, 0, 0, 0xFFFF, 0, 0xFFFF, 1, 0 })
        Put16(cmap, value); // format 4, one final segment

    return { { "cmap", cmap }, { "glyf", glyf }, { "head", head }, { "hhea", hhea },
        { "hmtx", hmtx }, { "loca", loca }, { "maxp", maxp } };
}

inline QByteArray Font(const std::vector<Glyph> &glyphs)
{
    return TrueType::File(Tables(glyphs));
}

} // namespace TrueTypeFont
