#pragma once

// The font files the program loads by file, all named here: Wine's Tahoma,
// the windows' and the reports' face (Debian's fonts-wine), and Liberation
// Sans, the reports' metric twin of Arial (fonts-liberation). Wine's Tahoma
// Bold is left out on purpose: bold Tahoma is the regular face emboldened
// (DesignFont.h).
namespace FontFiles {

inline constexpr const char *Tahoma = "/usr/share/wine/fonts/tahoma.ttf";

inline constexpr const char *LiberationSans[] = {
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Italic.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-BoldItalic.ttf",
};

} // namespace FontFiles
