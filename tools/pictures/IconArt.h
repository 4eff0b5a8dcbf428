#pragma once

#include <span>

class QPainter;

// The small pictures of the program's image lists as a table of drawers. Each
// drawer paints one icon in a 16 x 16 coordinate space; the caller picks the scale.
namespace IconArt {

using Drawer = void (*)(QPainter &);

// The main window's list, in index order (23 entries).
std::span<const Drawer> mainList();

struct ListEntry
{
    Drawer draw;
    bool disabled; // written greyed, for a control's disabled state
};

// The calculator frame's list: a report preview and a printer, each enabled then greyed.
std::span<const ListEntry> calculatorList();

// The chapter frame's tool-button glyphs (24 x 24): play, pause, stop and the
// chapter menu, each enabled then greyed.
constexpr int ChaptersGlyphSize = 24;
std::span<const ListEntry> chaptersList();

}
