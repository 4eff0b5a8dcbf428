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
#include <optional>

namespace {

QFont deviceFont(const QFont &layoutFont, QPaintDevice *device)
{
    QFont font(ReportFont(layoutFont), device);
    // Kerning and hinting would make text widths depend on the device.
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The device font and its metrics for the text last painted: a report's
// rows repeat a handful of fonts, and building a device font for each text
// costs more than drawing it.
struct FontCache
{
    QFont layoutFont;
    QPaintDevice *device = nullptr;
    int dpiX = 0;
    int dpiY = 0;
    QFont font;
    std::optional<QFontMetricsF> metrics;

    const QFontMetricsF &use(QPainter &painter, const QFont &wanted)
    {
        QPaintDevice *now = painter.device();
        if (!metrics || device != now || dpiX != now->logicalDpiX() || dpiY != now->logicalDpiY()
            || !(layoutFont == wanted)) {
            layoutFont = wanted;
            device = now;
            dpiX = now->logicalDpiX();
            dpiY = now->logicalDpiY();
            font = deviceFont(wanted, device);
            metrics.emplace(font, device);
        }
        if (painter.font() != font)
            painter.setFont(font);
        return *metrics;
    }
};

thread_local FontCache fontCache;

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

void paintText(
    QPainter &painter, const ReportElement &element, const QString &text, const QRectF &box)
{
    if (!element.Transparent)
        painter.fillRect(box, element.BackColor);
    if (text.isEmpty())
        return;
    const QFontMetricsF &metrics = fontCache.use(painter, element.Font);
    painter.setPen(element.FontColor);
    painter.drawText(
        QPointF(textLeft(element, text, box, metrics), box.top() + metrics.ascent()), text);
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

// The picture of an element: its own, or the one at its path, decoded once
// for the whole program and shared by every copy of the element.
QImage pictureOf(const ReportElement &element)
{
    if (!element.Picture.isNull() || element.PicturePath.isEmpty())
        return element.Picture;
    static QMutex mutex;
    static QHash<QString, QImage> decoded;
    const QMutexLocker lock(&mutex);
    auto it = decoded.find(element.PicturePath);
    if (it == decoded.end())
        it = decoded.insert(element.PicturePath, QImage(element.PicturePath));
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

// A rich text laid out for `device`, `width` device dots wide.
void layOutRichText(
    QTextDocument &document, const ReportElement &element, QPaintDevice *device, double width)
{
    document.documentLayout()->setPaintDevice(device);
    document.setDefaultFont(deviceFont(element.Font, device));
    document.setDocumentMargin(0);
    document.setHtml(element.RichText);
    UseReportFonts(document);
    document.setTextWidth(width);
}

void paintRichText(QPainter &painter, const ReportElement &element, const QRectF &box)
{
    QTextDocument document;
    layOutRichText(document, element, painter.device(), box.width());
    painter.save();
    painter.translate(box.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, element.FontColor);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

// A device to measure texts on at `dpi` dots per inch: line breaks and line
// spacing follow the resolution, so texts are measured at the one their page
// is painted at.
class MeasureDevice
{
public:
    explicit MeasureDevice(double dpi)
        : m_image(1, 1, QImage::Format_RGB32)
        , m_dpi(std::max(1.0, dpi))
    {
        const int perMetre = int(m_dpi / ReportUnits::MillimetresPerInch * 1000 + 0.5);
        m_image.setDotsPerMeterX(perMetre);
        m_image.setDotsPerMeterY(perMetre);
        m_dpi = m_image.logicalDpiY();
    }
    QPaintDevice *device() { return &m_image; }
    double dpi() const { return m_dpi; }
    double toMm(double dots) const { return dots * ReportUnits::MillimetresPerInch / m_dpi; }

    // The metrics of a layout font on this device; the font last asked for
    // is kept, as a page's texts repeat a handful of fonts.
    const QFontMetricsF &metrics(const QFont &layoutFont)
    {
        if (!m_metrics || !(m_layoutFont == layoutFont)) {
            m_layoutFont = layoutFont;
            m_font = deviceFont(layoutFont, &m_image);
            m_metrics.emplace(m_font, &m_image);
        }
        return *m_metrics;
    }
    // The device font of the layout font last given to metrics().
    const QFont &font() const { return m_font; }

private:
    QImage m_image;
    double m_dpi;
    QFont m_layoutFont;
    QFont m_font;
    std::optional<QFontMetricsF> m_metrics;
};

void addTextRun(std::vector<ReportTextRun> &runs, MeasureDevice &measure,
    const ReportElement &element, const QString &text, const QRectF &boxDots)
{
    if (text.isEmpty())
        return;
    const auto dotsToMm = [&measure](double dots) { return measure.toMm(dots); };
    const QFontMetricsF &metrics = measure.metrics(element.Font);
    const double left = textLeft(element, text, boxDots, metrics);
    // One shaping of the whole text gives every character's edge.
    QTextLayout layout(text, measure.font(), measure.device());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    ReportTextRun run;
    run.Text = text;
    run.EdgesMm.reserve(size_t(text.size()) + 1);
    for (int i = 0; i <= text.size(); ++i)
        run.EdgesMm.push_back(dotsToMm(left + line.cursorToX(i)));
    run.BoxMm = QRectF(run.EdgesMm.front(), dotsToMm(boxDots.top()),
        run.EdgesMm.back() - run.EdgesMm.front(), dotsToMm(metrics.height()));
    runs.push_back(std::move(run));
}

// One run per laid-out line of a rich text.
void addRichTextRuns(std::vector<ReportTextRun> &runs, MeasureDevice &measure,
    const ReportElement &element, const QRectF &boxDots)
{
    const auto dotsToMm = [&measure](double dots) { return measure.toMm(dots); };
    QTextDocument document;
    layOutRichText(document, element, measure.device(), boxDots.width());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        if (!layout)
            continue;
        const QPointF origin = boxDots.topLeft() + layout->position();
        const QString blockText = block.text();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QString text = blockText.mid(line.textStart(), line.textLength());
            if (text.trimmed().isEmpty())
                continue;
            ReportTextRun run;
            run.Text = text;
            for (int c = 0; c <= text.size(); ++c)
                run.EdgesMm.push_back(dotsToMm(origin.x() + line.cursorToX(line.textStart() + c)));
            const QRectF rect = line.rect().translated(origin);
            run.BoxMm = QRectF(run.EdgesMm.front(), dotsToMm(rect.top()),
                run.EdgesMm.back() - run.EdgesMm.front(), dotsToMm(rect.height()));
            runs.push_back(std::move(run));
        }
    }
}

} // namespace

void PaintReportElement(QPainter &painter, const ReportElement &element, const QString &text,
    const QRectF &box, double dpiY, int pageNumber, int pageCount)
{
    switch (element.Kind) {
    case ElementKind::Label:
    case ElementKind::DataText:
        paintText(painter, element, text, box);
        break;
    case ElementKind::SystemVariable:
        paintText(painter, element, shownText(element, text, pageNumber, pageCount), box);
        break;
    case ElementKind::Picture:
        paintPicture(painter, element, box, dpiY);
        break;
    case ElementKind::Shape:
        paintShape(painter, element, box, dpiY);
        break;
    case ElementKind::Line: {
        const double thickness = element.LineWeightPoints * dpiY / ReportUnits::PointsPerInch;
        painter.fillRect(QRectF(box.left(), box.top(), box.width(), thickness), element.LineColor);
        break;
    }
    case ElementKind::RichText:
        paintRichText(painter, element, box);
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
        const QRectF mm = element.Box.translated(item.bandOriginMm);
        // Millimetres meet device dots here, and only here.
        const QRectF box(ReportUnits::MmToDots(mm.left(), dpiX),
            ReportUnits::MmToDots(mm.top(), dpiY), ReportUnits::MmToDots(mm.width(), dpiX),
            ReportUnits::MmToDots(mm.height(), dpiY));
        PaintReportElement(painter, element, item.text, box, dpiY, index + 1, int(pages.size()));
    }
    painter.restore();
}

std::vector<ReportTextRun> ReportPages::textRuns(int index, double dpi) const
{
    std::vector<ReportTextRun> runs;
    if (index < 0 || index >= int(pages.size()))
        return runs;
    MeasureDevice measure(dpi);
    for (const PlacedElement &item : pages[index].items) {
        const ReportElement &element = item.element();
        const QRectF box
            = ReportUnits::MmToDots(element.Box.translated(item.bandOriginMm), measure.dpi());
        switch (element.Kind) {
        case ElementKind::Label:
        case ElementKind::DataText:
        case ElementKind::SystemVariable:
            addTextRun(runs, measure, element,
                shownText(element, item.text, index + 1, int(pages.size())), box);
            break;
        case ElementKind::RichText:
            addRichTextRuns(runs, measure, element, box);
            break;
        default:
            break;
        }
    }
    return runs;
}
