#pragma once

#include <QFont>
#include <QString>

// The windows' designed font, Tahoma at a fixed pixel height (11 pixels is 8
// points at 96 dots per inch), so layouts measured in pixels hold on any
// screen. Where fontconfig does not list Tahoma, the copy shipped with Wine's
// fonts is registered on first use.
//
// Bold Tahoma, on screen and on paper alike, is the regular face with its
// outlines thickened (EmboldenedFont.h): Wine's Tahoma Bold is a light face
// with bold advances, in which bold text looks letter-spaced rather than
// bold, and a font engine's own synthetic bold differs with the size and the
// device. The thickened face is registered under a family of its own whose
// PostScript name is "Tahoma-Bold" (the name a PDF file gives it), asked for
// at normal weight. Wine's bold file is not loaded, so a bold Tahoma that
// bypasses DrawnFont (rich text, a style sheet) is emboldened by Qt from the
// regular face, which looks alike at the sizes of the windows.
QFont DesignFont(int pixelSize = 11, bool bold = false);

// `font` as it is drawn: bold Tahoma (DemiBold or heavier) gives the
// emboldened family at normal weight; any other font, or every font where
// the emboldened family is missing, is kept.
QFont DrawnFont(const QFont &font);

// Whether text of `family` at `weight` is drawn in the emboldened family.
bool DrawsEmboldened(const QString &family, int weight);

// The family bold Tahoma is drawn in, to be asked for at QFont::Normal.
QString EmboldenedTahomaFamily();

// Makes Tahoma and its emboldened family known to the font database; safe to
// call more than once and from any thread. Called on the user-interface
// thread, it also makes the design font the application's font.
void RegisterDesignFonts();
