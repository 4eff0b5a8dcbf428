#include "platform/report/ReportFonts.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportUnits.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Texts are laid out once, at the resolution of paper (the PDF file's), and
// only scaled where they are painted: on screen at any zoom and pixel ratio,
// into a PDF file and onto a printer of any resolution they break their
// lines and place every character alike. A font's metrics rounded at a
// device's own resolution would break rich texts differently at each.
constexpr double LayoutDpi = 1200;

// The device texts are laid out on, with the font of a layout font on it;
// the font last asked for is kept, as a page's texts repeat a handful of
// fonts. One per thread: pages may be painted on several.
class LayoutDevice
{
public:
    LayoutDevice()
        : m_image(1, 1, QImage::Format_RGB32)
    {
        const int perMetre = int(LayoutDpi / ReportUnits::MillimetresPerInch * 1000 + 0.5);
        m_image.setDotsPerMeterX(perMetre);
        m_image.setDotsPerMeterY(perMetre);
    }
    QPaintDevice *device() { return &m_image; }

    const QFont &font(const QFont &layoutFont)
    {
        if (!m_metrics || !(m_layoutFont == layoutFont)) {
            m_layoutFont = layoutFont;
            m_font = QFont(ReportFont(layoutFont), &m_image);
            // No kerning and no hinting, as paper has always had them: a
            // text's width is its design width.
            m_font.setKerning(false);
            m_font.setHintingPreference(QFont::PreferNoHinting);
            // Letters one by one, without ligatures: a PDF's text then reads
            // back as its letters ("fi", not U+FB01). Qt 6.4 has no
            // QFont::setFeature to turn "liga" off; PreferNoShaping leaves out
            // the shaping a script does not need (Latin), ligatures with it.
            m_font.setStyleStrategy(
                QFont::StyleStrategy(m_font.styleStrategy() | QFont::PreferNoShaping));
            m_metrics.emplace(m_font, &m_image);
        }
        return m_font;
    }
    const QFontMetricsF &metrics(const QFont &layoutFont)
    {
        font(layoutFont);
        return *m_metrics;
    }

private:
    QImage m_image;
    QFont m_layoutFont;
    QFont m_font;
    std::optional<QFontMetricsF> m_metrics;
};

LayoutDevice &layoutDevice()
{
    thread_local LayoutDevice device;
    return device;
}

double layoutDotsToMm(double dots)
{
    return dots * ReportUnits::MillimetresPerInch / LayoutDpi;
}

// While it lives, the painter draws in layout dots: `dpiX` and `dpiY` are
// the resolution of its device.
class LayoutScale
{
public:
    LayoutScale(QPainter &painter, double dpiX, double dpiY)
        : m_painter(painter)
        , m_device(painter.transform())
    {
        m_painter.setTransform(
            QTransform::fromScale(dpiX / LayoutDpi, dpiY / LayoutDpi) * m_device);
    }
    ~LayoutScale() { m_painter.setTransform(m_device); }
    LayoutScale(const LayoutScale &) = delete;
    LayoutScale &operator=(const LayoutScale &) = delete;

private:
    QPainter &m_painter;
    QTransform m_device;
};

// Where a one-line text starts: from the top of the box, never clipped; a
// right-aligned text keeps the box's right edge even when it is wider than
// the box.
double textLeft(
    const ReportElement &element, const QString &text, const QRectF &box, const QFontMetricsF &m)
{
    if (element.Alignment == ElementAlignment::Left)
        return box.left();
    const double width = m.horizontalAdvance(text);
    return element.Alignment == ElementAlignment::Right ? box.right() - width
                                                        : box.center().x() - width / 2;
}

// A one-line text shaped on the layout device, its line at the top.
struct OneLine
{
    OneLine(const QString &text, const QFont &font)
        : layout(text, font, layoutDevice().device())
    {
        layout.setCacheEnabled(true);
        layout.beginLayout();
        line = layout.createLine();
        layout.endLayout();
    }
    QTextLayout layout;
    QTextLine line;
};

// `box` in device dots, `layoutBox` the same in layout dots.
void paintText(QPainter &painter, const ReportElement &element, const QString &text,
    const QRectF &box, const QRectF &layoutBox, double dpiX, double dpiY)
{
    if (!element.Transparent)
        painter.fillRect(box, element.BackColor);
    if (text.isEmpty())
        return;
    LayoutDevice &device = layoutDevice();
    const OneLine shaped(text, device.font(element.Font));
    const double left = textLeft(element, text, layoutBox, device.metrics(element.Font));
    const LayoutScale scale(painter, dpiX, dpiY);
    painter.setPen(element.FontColor);
    shaped.layout.draw(&painter, QPointF(left, layoutBox.top()));
}

// The text a text element shows on a page of `pageCount` pages.
QString shownText(const ReportElement &element, const QString &text, int pageNumber, int pageCount)
{
    if (element.Kind != ElementKind::SystemVariable)
        return text;
    if (element.Variable == SystemVariableKind::PageCount)
        return QString::number(pageCount);
    if (element.Variable == SystemVariableKind::PageSetDesc)
        return QStringLiteral("Page %1 of %2").arg(pageNumber).arg(pageCount);
    return text;
}

// A picture as paper takes it: opaque, its transparent parts the white of
// the page. A PDF picture with an alpha channel carries a soft mask, and a
// soft mask makes CUPS's PostScript filter print the whole page as one
// picture. Painted so on every device, the screen shows what prints; a
// picture covers what lies beneath its box.
QImage onWhite(const QImage &picture)
{
    if (!picture.hasAlphaChannel())
        return picture;
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.setDotsPerMeterX(picture.dotsPerMeterX());
    flat.setDotsPerMeterY(picture.dotsPerMeterY());
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    return flat;
}

// The picture of an element: its own, or the one at its path, decoded once
// for the whole program and shared by every copy of the element; opaque.
QImage pictureOf(const ReportElement &element)
{
    if (!element.Picture.isNull() || element.PicturePath.isEmpty())
        return onWhite(element.Picture);
    static QMutex mutex;
    static QHash<QString, QImage> decoded;
    const QMutexLocker lock(&mutex);
    auto it = decoded.find(element.PicturePath);
    if (it == decoded.end())
        it = decoded.insert(element.PicturePath, onWhite(QImage(element.PicturePath)));
    return *it;
}

void paintPicture(QPainter &painter, const ReportElement &element, const QRectF &box, double dpi)
{
    const QImage picture = pictureOf(element);
    if (picture.isNull())
        return;
    const QSizeF natural(picture.width() * dpi / 96.0, picture.height() * dpi / 96.0);
    QSizeF size = natural;
    if (element.Stretch) {
        size = element.MaintainAspectRatio
            ? QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatio)
            : box.size();
    }
    QRectF target(box.topLeft(), size);
    if (element.Center)
        target.moveCenter(box.center());
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, picture);
    painter.restore();
}

void paintShape(QPainter &painter, const ReportElement &element, const QRectF &box, double dpi)
{
    painter.save();
    painter.setBrush(element.BrushColor ? QBrush(*element.BrushColor) : QBrush(Qt::NoBrush));
    if (element.PenColor) {
        // A width of 0 is the thinnest outline that still shows on paper:
        // one screen pixel, 0.75 point.
        const double points = element.PenWidthPoints > 0 ? element.PenWidthPoints : 0.75;
        QPen pen(*element.PenColor, points * dpi / ReportUnits::PointsPerInch);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        const double half = pen.widthF() / 2;
        painter.drawRect(box.adjusted(half, half, -half, -half));
    } else {
        painter.setPen(Qt::NoPen);
        painter.drawRect(box);
    }
    painter.restore();
}

// A rich text laid out on the layout device, `width` layout dots wide. The
// layout of each rich text is kept: a page is painted again at every zoom.
std::shared_ptr<const QTextDocument> richTextLayout(const ReportElement &element, double width)
{
    thread_local QHash<QString, std::shared_ptr<const QTextDocument>> laidOut;
    const QString key = QStringLiteral("%1\n%2\n%3")
                            .arg(element.Font.toString())
                            .arg(width, 0, 'g', 17)
                            .arg(element.RichText);
    if (const auto found = laidOut.constFind(key); found != laidOut.constEnd())
        return *found;
    auto document = std::make_shared<QTextDocument>();
    QPaintDevice *device = layoutDevice().device();
    document->documentLayout()->setPaintDevice(device);
    document->setDefaultFont(layoutDevice().font(element.Font));
    document->setDocumentMargin(0);
    document->setHtml(element.RichText);
    UseReportFonts(*document);
    document->setTextWidth(width);
    // A report holds a handful of rich texts; the cache never grows beyond
    // a few reports' worth.
    if (laidOut.size() >= 64)
        laidOut.clear();
    laidOut.insert(key, document);
    return document;
}

// `layoutBox` in layout dots.
void paintRichText(QPainter &painter, const ReportElement &element, const QRectF &layoutBox,
    double dpiX, double dpiY)
{
    const auto document = richTextLayout(element, layoutBox.width());
    const LayoutScale scale(painter, dpiX, dpiY);
    painter.translate(layoutBox.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, element.FontColor);
    document->documentLayout()->draw(&painter, context);
}

void addTextRun(std::vector<ReportTextRun> &runs, const ReportElement &element, const QString &text,
    const QRectF &layoutBox)
{
    if (text.isEmpty())
        return;
    LayoutDevice &device = layoutDevice();
    const QFontMetricsF &metrics = device.metrics(element.Font);
    const double left = textLeft(element, text, layoutBox, metrics);
    // One shaping of the whole text gives every character's edge, the one
    // its painting uses.
    const OneLine shaped(text, device.font(element.Font));
    ReportTextRun run;
    run.Text = text;
    run.EdgesMm.reserve(size_t(text.size()) + 1);
    for (int i = 0; i <= text.size(); ++i)
        run.EdgesMm.push_back(layoutDotsToMm(left + shaped.line.cursorToX(i)));
    run.BoxMm = QRectF(run.EdgesMm.front(), layoutDotsToMm(layoutBox.top()),
        run.EdgesMm.back() - run.EdgesMm.front(), layoutDotsToMm(metrics.height()));
    runs.push_back(std::move(run));
}

// One run per laid-out line of a rich text.
void addRichTextRuns(
    std::vector<ReportTextRun> &runs, const ReportElement &element, const QRectF &layoutBox)
{
    const auto document = richTextLayout(element, layoutBox.width());
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        if (!layout)
            continue;
        const QPointF origin = layoutBox.topLeft() + layout->position();
        const QString blockText = block.text();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QString text = blockText.mid(line.textStart(), line.textLength());
            if (text.trimmed().isEmpty())
                continue;
            ReportTextRun run;
            run.Text = text;
            for (int c = 0; c <= text.size(); ++c)
                run.EdgesMm.push_back(
                    layoutDotsToMm(origin.x() + line.cursorToX(line.textStart() + c)));
            const QRectF rect = line.rect().translated(origin);
            run.BoxMm = QRectF(run.EdgesMm.front(), layoutDotsToMm(rect.top()),
                run.EdgesMm.back() - run.EdgesMm.front(), layoutDotsToMm(rect.height()));
            runs.push_back(std::move(run));
        }
    }
}

} // namespace

void PaintReportElement(QPainter &painter, const ReportElement &element, const QString &text,
    const QRectF &boxMm, double dpiX, double dpiY, int pageNumber, int pageCount)
{
    // Millimetres meet device dots here, and only here.
    const QRectF box(ReportUnits::MmToDots(boxMm.left(), dpiX),
        ReportUnits::MmToDots(boxMm.top(), dpiY), ReportUnits::MmToDots(boxMm.width(), dpiX),
        ReportUnits::MmToDots(boxMm.height(), dpiY));
    switch (element.Kind) {
    case ElementKind::Label:
    case ElementKind::DataText:
        paintText(painter, element, text, box, ReportUnits::MmToDots(boxMm, LayoutDpi), dpiX, dpiY);
        break;
    case ElementKind::SystemVariable:
        paintText(painter, element, shownText(element, text, pageNumber, pageCount), box,
            ReportUnits::MmToDots(boxMm, LayoutDpi), dpiX, dpiY);
        break;
    case ElementKind::Picture:
        paintPicture(painter, element, box, dpiY);
        break;
    case ElementKind::Shape:
        paintShape(painter, element, box, dpiY);
        break;
    case ElementKind::Line: {
        // At least one dot of the device: rules are painted without
        // antialiasing, so a thinner one covers no pixel's centre and
        // vanishes from a screen at a small zoom. Paper and printers, at 300
        // dots per inch and more, keep every designed width of the reports.
        const double thickness
            = std::max(1.0, element.LineWeightPoints * dpiY / ReportUnits::PointsPerInch);
        painter.fillRect(QRectF(box.left(), box.top(), box.width(), thickness), element.LineColor);
        break;
    }
    case ElementKind::RichText:
        paintRichText(painter, element, ReportUnits::MmToDots(boxMm, LayoutDpi), dpiX, dpiY);
        break;
    case ElementKind::Chart:
        element.Chart.Paint(painter, box);
        break;
    }
}

void ReportPages::paintPage(int index, QPainter &painter, double dpiX, double dpiY) const
{
    if (index < 0 || index >= int(pages.size()))
        return;
    painter.save();
    // Rules and boxes stay crisp on screen; only the chart smooths its curves.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PlacedElement &item : pages[index].items) {
        const ReportElement &element = item.element();
        PaintReportElement(painter, element, item.text, element.Box.translated(item.bandOriginMm),
            dpiX, dpiY, index + 1, int(pages.size()));
    }
    painter.restore();
}

std::vector<ReportTextRun> ReportPages::textRuns(int index) const
{
    std::vector<ReportTextRun> runs;
    if (index < 0 || index >= int(pages.size()))
        return runs;
    for (const PlacedElement &item : pages[index].items) {
        const ReportElement &element = item.element();
        const QRectF box
            = ReportUnits::MmToDots(element.Box.translated(item.bandOriginMm), LayoutDpi);
        switch (element.Kind) {
        case ElementKind::Label:
        case ElementKind::DataText:
        case ElementKind::SystemVariable:
            addTextRun(
                runs, element, shownText(element, item.text, index + 1, int(pages.size())), box);
            break;
        case ElementKind::RichText:
            addRichTextRuns(runs, element, box);
            break;
        default:
            break;
        }
    }
    return runs;
}
