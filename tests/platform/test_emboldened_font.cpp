#include "platform/app/EmboldenedFont.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>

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

} // namespace
