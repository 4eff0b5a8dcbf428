#pragma once

#include <QFont>

// The windows' designed font, Tahoma at a fixed pixel height (11 pixels is 8
// points at 96 dots per inch), so layouts measured in pixels hold on any
// screen. Where fontconfig does not list Tahoma, the copy shipped with Wine's
// fonts is registered on first use.
QFont DesignFont(int pixelSize = 11, bool bold = false);

// Makes Tahoma known to the font database; safe to call more than once and
// from any thread. Called on the user-interface thread, it also makes the
// design font the application's font.
void RegisterDesignFonts();
