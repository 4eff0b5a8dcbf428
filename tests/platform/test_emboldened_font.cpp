#include "platform/app/EmboldenedFont.h"
#include "support/TrueTypeFont.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <functional>
#include <optional>

namespace {

const QString TahomaFile = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");

QByteArray tahoma()
{
    QFile file(TahomaFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text drawn black on white at `pixels` per em.
QImage drawn(const QByteArray &font, const QString &text, double pixels)
{
    const QRawFont raw(font, pixels, QFont::PreferNoHinting);
    QImage image(int(pixels * (text.size() + 1)), int(pixels * 2), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    QGlyphRun run;
    run.setRawFont(raw);
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    run.setGlyphIndexes(glyphs);
    QList<QPointF> positions;
    double x = pixels / 2;
    for (const QPointF &advance : raw.advancesForGlyphIndexes(glyphs)) {
        positions << QPointF(x, pixels * 1.4);
        x += advance.x();
    }
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(), run);
    return image;
}

struct Ink
{
    double amount = 0;
    double centreX = 0;
};

Ink inkOf(const QImage &image)
{
    Ink ink;
    double weighted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double v = 255 - qGray(image.pixel(x, y));
            ink.amount += v;
            weighted += v * x;
        }
    ink.centreX = ink.amount > 0 ? weighted / ink.amount : 0;
    return ink;
}

class EmboldenedTahoma : public ::testing::Test
{
protected:
    void SetUp() override
    {
        regular = tahoma();
        if (regular.isEmpty())
            GTEST_SKIP() << "Wine's Tahoma is not installed";
        bold = EmboldenedTrueType(regular, SyntheticBoldStrength, QStringLiteral("Test Bold"),
            QStringLiteral("Test-Bold"));
        ASSERT_FALSE(bold.isEmpty());
    }
    QByteArray regular;
    QByteArray bold;
};

// A face's own synthetic bold stops above 64 pixels; the thickened outlines
// carry the same extra ink at every size, and stand where the regular ones
// stand, with the regular advances.
TEST_F(EmboldenedTahoma, IsAsBoldAtEverySizeAndSpacedAsTheRegularFace)
{
    const QString text = QStringLiteral("Start Now expenses");
    for (const double pixels : { 11.0, 17.0, 40.0, 120.0, 240.0 }) {
        SCOPED_TRACE(pixels);
        const Ink plain = inkOf(drawn(regular, text, pixels));
        const Ink heavy = inkOf(drawn(bold, text, pixels));
        EXPECT_GT(heavy.amount / plain.amount, 1.3);
        EXPECT_LT(heavy.amount / plain.amount, 1.9);
        // Each glyph grows about where it stood.
        for (const QString &glyph :
            { QStringLiteral("l"), QStringLiteral("o"), QStringLiteral("H") }) {
            EXPECT_NEAR(inkOf(drawn(bold, glyph, pixels)).centreX,
                inkOf(drawn(regular, glyph, pixels)).centreX, std::max(0.5, pixels / 400))
                << glyph.toStdString();
        }
        const QRawFont a(regular, pixels, QFont::PreferNoHinting);
        const QRawFont b(bold, pixels, QFont::PreferNoHinting);
        const QList<quint32> glyphs = a.glyphIndexesForString(text);
        EXPECT_EQ(b.glyphIndexesForString(text), glyphs);
        EXPECT_EQ(a.advancesForGlyphIndexes(glyphs), b.advancesForGlyphIndexes(glyphs));
    }
}

double signedArea(const QPolygonF &polygon)
{
    double area = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF &a = polygon[i];
        const QPointF &b = polygon[(i + 1) % polygon.size()];
        area += a.x() * b.y() - b.x() * a.y();
    }
    return area / 2;
}

// Whether the glyph is inked just inside this contour of it: so for the
// outline of a shape, not for the edge of a hole. A point half a unit in
// from the middle of the contour's longest edge stands for its inside.
std::optional<bool> inkedInside(const QPolygonF &contour, const QPainterPath &glyph)
{
    qsizetype longest = -1;
    double length = 0;
    for (qsizetype i = 0; i < contour.size(); ++i) {
        const QLineF edge(contour[i], contour[(i + 1) % contour.size()]);
        if (edge.length() > length) {
            length = edge.length();
            longest = i;
        }
    }
    if (longest < 0)
        return std::nullopt;
    const QLineF edge(contour[longest], contour[(longest + 1) % contour.size()]);
    const QPointF normal = QPointF(-edge.dy(), edge.dx()) / edge.length() / 2;
    for (const QPointF &probe : { edge.center() + normal, edge.center() - normal }) {
        if (contour.containsPoint(probe, Qt::OddEvenFill))
            return glyph.contains(probe);
    }
    return std::nullopt;
}

// Each contour of every glyph, however it runs, moves away from the ink
// it bounds: an outline grows and a hole shrinks. Contours are matched by
// their place in the glyph, in font units.
TEST_F(EmboldenedTahoma, EveryOutlineGrowsAndEveryHoleShrinks)
{
    const QRawFont plain(regular, 2048, QFont::PreferNoHinting);
    const QRawFont heavy(bold, 2048, QFont::PreferNoHinting);
    ASSERT_EQ(plain.unitsPerEm(), 2048);
    const QByteArray maxp = plain.fontTable("maxp");
    ASSERT_GE(maxp.size(), 6);
    const int glyphs = qFromBigEndian<quint16>(maxp.constData() + 4);
    int outlines = 0;
    int holes = 0;
    for (int g = 0; g < glyphs; ++g) {
        QPainterPath before = plain.pathForGlyph(quint32(g));
        before.setFillRule(Qt::WindingFill);
        const QList<QPolygonF> from = before.toSubpathPolygons();
        const QList<QPolygonF> to = heavy.pathForGlyph(quint32(g)).toSubpathPolygons();
        ASSERT_EQ(from.size(), to.size()) << "glyph " << g;
        for (qsizetype c = 0; c < from.size(); ++c) {
            const double area = signedArea(from[c]);
            const std::optional<bool> outline = inkedInside(from[c], before);
            if (std::abs(area) < 1 || !outline)
                continue; // a point or a line: no ink of its own
            // Positive when it grows, in the contour's own sense.
            const double growth = (signedArea(to[c]) - area) * (area < 0 ? -1 : 1);
            if (*outline) {
                ++outlines;
                EXPECT_GT(growth, 0) << "glyph " << g << ", outline " << c;
            } else {
                ++holes;
                EXPECT_LT(growth, 0) << "glyph " << g << ", hole " << c;
            }
        }
    }
    EXPECT_GT(outlines, 1000);
    EXPECT_GT(holes, 100);
}

TEST_F(EmboldenedTahoma, NoStrengthDrawsTheRegularOutlines)
{
    const QByteArray same
        = EmboldenedTrueType(regular, 0, QStringLiteral("Test Same"), QStringLiteral("Test-Same"));
    const QImage a = drawn(regular, QStringLiteral("Budget 10-20-70"), 60);
    const QImage b = drawn(same, QStringLiteral("Budget 10-20-70"), 60);
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 40;
    EXPECT_LT(differing, 20);
}

TEST_F(EmboldenedTahoma, IsNamedAsAskedAndKnownToTheFontDatabase)
{
    const int id = QFontDatabase::addApplicationFontFromData(bold);
    ASSERT_GE(id, 0);
    EXPECT_EQ(
        QFontDatabase::applicationFontFamilies(id), QStringList { QStringLiteral("Test Bold") });
    EXPECT_EQ(QRawFont(bold, 20).familyName(), QStringLiteral("Test Bold"));
    QFontDatabase::removeApplicationFont(id);
}

TEST(EmboldenedFont, DataThatIsNoFontGivesNothing)
{
    QByteArray font = tahoma();
    if (font.isEmpty())
        GTEST_SKIP() << "Wine's Tahoma is not installed";
    const std::pair<const char *, QByteArray> cases[] = {
        { "empty", QByteArray() },
        { "text", QByteArray("ffconcat version 1.0\nfile 'a.mp4'\n") },
        { "cut after the directory", font.left(12 + 16 * 4) },
        { "cut in the outlines", font.left(font.size() / 2) },
    };
    for (const auto &[name, data] : cases)
        EXPECT_TRUE(
            EmboldenedTrueType(data, 0.04, QStringLiteral("X"), QStringLiteral("X")).isEmpty())
            << name;
}

// A contour of 65,535 points, nearly all of them one corner, costs no more
// than its few distinct points; and runs of repeated points at the corners
// of a square move as those corners do.
TEST(EmboldenedFont, RepeatedPointsCostLittleAndMoveAsOne)
{
    std::vector<QPoint> many(65'532, QPoint(100, 100));
    many.insert(many.end(), { { 100, 900 }, { 900, 900 }, { 900, 100 } });
    std::vector<QPoint> runs;
    for (const QPoint corner :
        { QPoint(100, 100), QPoint(100, 900), QPoint(900, 900), QPoint(900, 100) })
        runs.insert(runs.end(), 2'000, corner);
    const QByteArray font = TrueTypeFont::Font({ {}, { many }, { runs } });

    QElapsedTimer timer;
    timer.start();
    const QByteArray bold
        = EmboldenedTrueType(font, 0.06, QStringLiteral("Test Bold"), QStringLiteral("Test-Bold"));
    EXPECT_LT(timer.elapsed(), 2000);
    ASSERT_FALSE(bold.isEmpty());

    // 1,000 units per em drawn at 1,000 pixels: 30 units out on every side.
    const QRectF box = QRawFont(bold, 1000, QFont::PreferNoHinting).pathForGlyph(2).boundingRect();
    const QRectF grown = QRawFont(font, 1000, QFont::PreferNoHinting)
                             .pathForGlyph(2)
                             .boundingRect()
                             .adjusted(-30, -30, 30, 30);
    EXPECT_NEAR(box.left(), grown.left(), 1);
    EXPECT_NEAR(box.top(), grown.top(), 1);
    EXPECT_NEAR(box.right(), grown.right(), 1);
    EXPECT_NEAR(box.bottom(), grown.bottom(), 1);
}

// Which contours are holes costs up to the product of the contours'
// sizes; a crafted glyph of 16,383 squares, one within the other, still
// costs little.
TEST(EmboldenedFont, AGlyphOfThousandsOfNestedContoursCostsLittle)
{
    TrueTypeFont::Glyph nested;
    for (int i = 0; i < 16'383; ++i)
        nested.push_back({ { -i, -i }, { -i, i + 1 }, { i + 1, i + 1 }, { i + 1, -i } });
    const QByteArray font = TrueTypeFont::Font({ {}, nested });
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(
        EmboldenedTrueType(font, 0.04, QStringLiteral("X"), QStringLiteral("X")).isEmpty());
    EXPECT_LT(timer.elapsed(), 2000);
}

// Where a font engine would read a malformed font otherwise than this does,
// the font is refused rather than emboldened into other glyphs: the font
// engine reads any location format but 0 as long offsets, takes the first
// of two tables with one tag, and reads a glyph whose offset is past the
// next one's up to the end of the outlines.
TEST(EmboldenedFont, AFontReadTwoWaysGivesNothing)
{
    using TrueTypeFont::Table;
    const std::vector<TrueTypeFont::Glyph> glyphs
        = { {}, { { { 100, 100 }, { 100, 500 }, { 500, 500 }, { 500, 100 } } },
              { { { 0, 0 }, { 300, 600 }, { 600, 0 } } } };
    const std::vector<Table> tables = TrueTypeFont::Tables(glyphs);
    auto table = [](std::vector<Table> &in, const char *tag) -> QByteArray & {
        return std::find_if(in.begin(), in.end(), [&](const Table &t) {
            return t.tag == tag;
        })->data;
    };
    ASSERT_FALSE(
        EmboldenedTrueType(TrueType::File(tables), 0.04, QStringLiteral("X"), QStringLiteral("X"))
            .isEmpty())
        << "the well-formed font";

    const std::pair<const char *, std::function<void(std::vector<Table> &)>> cases[] = {
        { "location format 2",
            [&](std::vector<Table> &in) { TrueTypeFont::Set16(table(in, "head"), 50, 2); } },
        { "location format -1",
            [&](std::vector<Table> &in) { TrueTypeFont::Set16(table(in, "head"), 50, -1); } },
        { "outlines twice",
            [&](std::vector<Table> &in) {
                const Table other = TrueTypeFont::Tables(
                    { {}, { { { 0, 0 }, { 0, 900 }, { 900, 900 }, { 900, 0 } } },
                        { { { 0, 0 }, { 450, 900 }, { 900, 0 } } } })[1];
                in.insert(in.begin() + 2, other);
            } },
        { "header twice",
            [&](std::vector<Table> &in) {
                Table other { "head", table(in, "head") };
                TrueTypeFont::Set16(other.data, 18, 2000); // units per em
                in.push_back(other);
            } },
        { "a location going down",
            [&](std::vector<Table> &in) {
                QByteArray &loca = table(in, "loca");
                const quint32 second = qFromBigEndian<quint32>(loca.constData() + 8);
                TrueTypeFont::Set32(loca, 4, second);
                TrueTypeFont::Set32(loca, 8, 0);
            } },
    };
    for (const auto &[name, change] : cases) {
        std::vector<Table> malformed = tables;
        change(malformed);
        EXPECT_TRUE(EmboldenedTrueType(
            TrueType::File(malformed), 0.04, QStringLiteral("X"), QStringLiteral("X"))
                        .isEmpty())
            << name;
    }
}

} // namespace
