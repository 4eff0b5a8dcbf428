#pragma once

class QPainter;

// The large pictures: the splash page, the about box's logo and the application
// icon. Each draws in its own pixel space, given with the function.
namespace SceneArt {

inline constexpr int SplashWidth = 1196;
inline constexpr int SplashHeight = 897;
inline constexpr int LogoWidth = 400;
inline constexpr int LogoHeight = 196;
inline constexpr int IconSize = 256;
// The sizes the application icon is drawn in, the largest being IconSize.
inline constexpr int AppIconSizes[] = { 16, 24, 32, 48, 64, 128, 256 };

void drawSplash(QPainter &p);
void drawLogo(QPainter &p);
void drawAppIcon(QPainter &p);

}
