#include "platform/app/SimpleGlyph.h"

#include <algorithm>
#include <cmath>

namespace {

struct Vec
{
    double x = 0;
    double y = 0;
};

// A contour as the polygon it draws: its points on the curve, implied ones
// included, with each curve cut into chords that keep within half a unit
// of it (up to 64 chords: only a curve bent further than a glyph's strays
// more), and no point twice in a row.
struct Outline
{
    std::vector<Vec> polygon;
    double area = 0; // signed: positive when it runs anticlockwise (y up)
    Vec min;
    Vec max;
};

Outline outlineOf(const std::vector<SimpleGlyph::Point> &points, int first, int end)
{
    Outline outline;
    std::vector<Vec> &polygon = outline.polygon;
    auto add = [&](double x, double y) {
        if (polygon.empty() || polygon.back().x != x || polygon.back().y != y)
            polygon.push_back({ x, y });
    };
    const int n = end - first + 1;
    auto at
        = [&](int i) -> const SimpleGlyph::Point & { return points[size_t(first + (i + n) % n)]; };
    for (int i = 0; i < n; ++i) {
        const SimpleGlyph::Point &p = at(i);
        if (p.onCurve) {
            add(p.x, p.y);
            continue;
        }
        // A curve from the point before (or the one implied halfway to it)
        // to the point after (or halfway to it).
        const SimpleGlyph::Point &before = at(i - 1);
        const SimpleGlyph::Point &after = at(i + 1);
        const Vec a = before.onCurve ? Vec { before.x, before.y }
                                     : Vec { (before.x + p.x) / 2, (before.y + p.y) / 2 };
        const Vec b = after.onCurve ? Vec { after.x, after.y }
                                    : Vec { (p.x + after.x) / 2, (p.y + after.y) / 2 };
        // A chord of a 1/m step strays at most |a - 2p + b| / (4 m^2).
        const double bend = std::hypot(a.x - 2 * p.x + b.x, a.y - 2 * p.y + b.y);
        const int m = std::clamp(int(std::ceil(std::sqrt(bend / 2))), 1, 64);
        for (int k = 1; k < m; ++k) {
            const double t = double(k) / m;
            const double u = 1 - t;
            add(u * u * a.x + 2 * u * t * p.x + t * t * b.x,
                u * u * a.y + 2 * u * t * p.y + t * t * b.y);
        }
        if (!after.onCurve)
            add(b.x, b.y);
    }
    while (polygon.size() > 1 && polygon.back().x == polygon.front().x
        && polygon.back().y == polygon.front().y)
        polygon.pop_back();
    if (polygon.empty())
        return outline;
    outline.min = outline.max = polygon.front();
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec &p = polygon[i];
        const Vec &q = polygon[(i + 1) % polygon.size()];
        outline.area += (p.x * q.y - q.x * p.y) / 2;
        outline.min = { std::min(outline.min.x, p.x), std::min(outline.min.y, p.y) };
        outline.max = { std::max(outline.max.x, p.x), std::max(outline.max.y, p.y) };
    }
    return outline;
}

// Points this near a contour count as on it: contours that touch meet
// within the chords' straying.
constexpr double OnTolerance = 1.0;

enum class Place { Inside, On, Outside };

Place placeOf(const Vec &p, const std::vector<Vec> &polygon)
{
    bool inside = false;
    for (size_t i = 0, last = polygon.size() - 1; i < polygon.size(); last = i++) {
        const Vec &a = polygon[last];
        const Vec &b = polygon[i];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        if (p.x >= std::min(a.x, b.x) - OnTolerance && p.x <= std::max(a.x, b.x) + OnTolerance
            && p.y >= std::min(a.y, b.y) - OnTolerance && p.y <= std::max(a.y, b.y) + OnTolerance) {
            const double t
                = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            const double ex = a.x + t * dx - p.x;
            const double ey = a.y + t * dy - p.y;
            if (ex * ex + ey * ey <= OnTolerance * OnTolerance)
                return Place::On;
        }
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * dx / dy)
            inside = !inside;
    }
    return inside ? Place::Inside : Place::Outside;
}

// Whether `inner` lies within `outer`: none of its points outside it, and
// not all of them on it. `work` counts the boxes and edges looked at.
bool encloses(const Outline &outer, const Outline &inner, qint64 &work)
{
    ++work;
    if (inner.min.x < outer.min.x - OnTolerance || inner.min.y < outer.min.y - OnTolerance
        || inner.max.x > outer.max.x + OnTolerance || inner.max.y > outer.max.y + OnTolerance)
        return false;
    bool within = false;
    for (const Vec &p : inner.polygon) {
        work += qint64(outer.polygon.size());
        switch (placeOf(p, outer.polygon)) {
        case Place::Outside:
            return false;
        case Place::Inside:
            within = true;
            break;
        case Place::On:
            break;
        }
    }
    return within;
}

// Which way each contour moves: 1 to its left as it runs, -1 to its
// right, 0 not at all (as Thicken tells). Some fonts draw an outline the
// way holes run, so the way a contour runs alone does not tell; past the
// budget, the way the whole glyph runs decides, as a font engine's own
// bold decides.
std::vector<int> sidesOf(const SimpleGlyph &glyph, qint64 &budget)
{
    std::vector<Outline> outlines;
    int first = 0;
    for (const int end : glyph.ends) {
        outlines.push_back(outlineOf(glyph.points, first, end));
        first = end + 1;
    }
    // A point or a line has no ink of its own to grow: it stays.
    auto inked = [](const Outline &outline) { return std::abs(outline.area) >= 1; };
    std::vector<int> sides(outlines.size(), 0);
    qint64 work = 0;
    for (size_t c = 0; c < outlines.size() && work <= budget; ++c) {
        if (!inked(outlines[c]))
            continue;
        int around = 0;
        for (size_t o = 0; o < outlines.size() && work <= budget; ++o)
            around += o != c && inked(outlines[o]) && encloses(outlines[o], outlines[c], work);
        const bool hole = around % 2 == 1;
        sides[c] = (outlines[c].area < 0) != hole ? 1 : -1;
    }
    if (work > budget) {
        double area = 0;
        for (const Outline &outline : outlines)
            area += outline.area;
        for (size_t c = 0; c < outlines.size(); ++c)
            sides[c] = !inked(outlines[c]) || area == 0 ? 0 : area < 0 ? 1 : -1;
    }
    budget -= work;
    return sides;
}

// How far a point moves so that the edges that meet at it lie `half`
// further to the side `side` (as in sidesOf): the miter of the two edges,
// kept short at sharp corners.
Vec offsetAt(const SimpleGlyph::Point &prev, const SimpleGlyph::Point &p,
    const SimpleGlyph::Point &next, double side, double half)
{
    double inX = p.x - prev.x;
    double inY = p.y - prev.y;
    double outX = next.x - p.x;
    double outY = next.y - p.y;
    const double inLength = std::hypot(inX, inY);
    const double outLength = std::hypot(outX, outY);
    inX /= inLength;
    inY /= inLength;
    outX /= outLength;
    outY /= outLength;
    // The normals of the edge coming in and the edge going out.
    const double n1x = -inY * side;
    const double n1y = inX * side;
    const double n2x = -outY * side;
    const double n2y = outX * side;
    const double d = 1 + n1x * n2x + n1y * n2y;
    if (d < 1e-3) {
        // The contour turns back on itself: along the edge's normal.
        return { n1x * half, n1y * half };
    }
    Vec move { (n1x + n2x) * half / d, (n1y + n2y) * half / d };
    const double length = std::hypot(move.x, move.y);
    if (length > 2 * half) {
        move.x *= 2 * half / length;
        move.y *= 2 * half / length;
    }
    return move;
}

} // namespace

void SimpleGlyph::Thicken(double half, qint64 &budget)
{
    const std::vector<int> sides = sidesOf(*this, budget);
    const std::vector<Point> before = points;
    // A run of one point repeated moves as that point does, between the
    // nearest other points on either side; each run is found once, so a
    // contour costs its length however it repeats.
    struct Run
    {
        int start = 0; // from the contour's first point
        int length = 0;
    };
    std::vector<Run> runs;
    int first = 0;
    for (size_t c = 0; c < ends.size(); ++c) {
        const int end = ends[c];
        const int n = end - first + 1;
        auto at = [&](int i) -> const Point & { return before[size_t(first + i % n)]; };
        auto same = [&](int i, int j) { return at(i).x == at(j).x && at(i).y == at(j).y; };
        // Start where a run starts: after a point that differs.
        int start = 0;
        while (start < n && same(start, start + n - 1))
            ++start;
        runs.clear();
        for (int i = 0; start < n && i < n;) {
            int j = i + 1;
            while (j < n && same(start + j, start + i))
                ++j;
            runs.push_back({ start + i, j - i });
            i = j;
        }
        if (sides[c] != 0 && runs.size() >= 2) {
            const size_t count = runs.size();
            for (size_t r = 0; r < count; ++r) {
                const Run &run = runs[r];
                const Vec move = offsetAt(at(runs[(r + count - 1) % count].start), at(run.start),
                    at(runs[(r + 1) % count].start), sides[c], half);
                for (int k = 0; k < run.length; ++k) {
                    Point &moved = points[size_t(first + (run.start + k) % n)];
                    moved.x += move.x;
                    moved.y += move.y;
                }
            }
        }
        first = end + 1;
    }
}
