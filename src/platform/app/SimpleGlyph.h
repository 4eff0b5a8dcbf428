#pragma once

#include <QtGlobal>
#include <vector>

// A TrueType glyph made of contours (not of other glyphs), in font units:
// its points, on the curve or off it (quadratic), and where each contour
// ends.
struct SimpleGlyph
{
    struct Point
    {
        double x = 0;
        double y = 0;
        bool onCurve = true;
    };

    std::vector<int> ends; // last point of each contour
    std::vector<Point> points;

    // Moves every point away from the ink, so that each edge lies `half`
    // further out: every outline grows and every hole shrinks, a hole being
    // a contour within an odd number of the glyph's others, whichever way
    // it runs. A contour without area stays. Which contours are holes costs
    // up to the product of their sizes: the tests may look at `budget`
    // boxes and edges, less what they look at here; past it, the glyph is
    // decided as a whole, by the way its area runs.
    void Thicken(double half, qint64 &budget);
};
