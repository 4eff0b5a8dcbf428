#pragma once

#include <QByteArray>
#include <QString>

// A bold face made from a regular TrueType face by thickening its outlines,
// so that it looks the same at every size and on every device: on screen at
// any zoom and pixel ratio, in a PDF file and on paper. (A font engine's own
// synthetic bold depends on the size: FreeType's is left out above 64
// pixels, and a PDF strokes the outlines instead.)
//
// Every outline grows by `strengthEm` of the em, half on each side, about
// the point where each glyph stands, and every hole shrinks as much: a
// contour within an odd number of its glyph's others is a hole, whichever
// way it runs. Advances and line metrics stay those of the regular face,
// so text set in it breaks and spaces as the regular face does. Glyph
// programs (hinting) and embedded bitmaps are left out, as they belong to
// the regular outlines. The naming table is replaced by one naming
// `family` (style Regular) with the PostScript name `postScript`.
//
// Empty when the data is not a TrueType font with outlines this can read,
// and when a font engine would read it otherwise than this does (a table
// given twice, an unknown location format, locations going down), so that
// the caller keeps the regular face rather than other glyphs.
QByteArray EmboldenedTrueType(
    const QByteArray &font, double strengthEm, const QString &family, const QString &postScript);

// The thickening a face's synthetic bold gets from FreeType: a 24th of the em.
inline constexpr double SyntheticBoldStrength = 1.0 / 24.0;
