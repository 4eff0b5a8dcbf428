#pragma once

#include <QImage>

class QPainter;

// The printed pictures: the wide logo at the head of both reports and the four
// curved arrows of the budget sheet's cycle.
namespace ReportArt {

inline constexpr int LogoWidth = 701;
inline constexpr int LogoHeight = 192;

void drawLogo(QPainter &p);

// The sides of the budget cycle, clockwise.
enum class Turn { TopToRight, RightToBottom, BottomToLeft, LeftToTop };

// One quarter turn of the cycle: 116 x 123 pixels for the arrows leaving the
// top and bottom boxes, 123 x 116 for those leaving the side boxes.
QImage arrow(Turn turn);

}
