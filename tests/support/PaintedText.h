#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

// A paint device of a given resolution that keeps the texts painted onto it,
// each with where its baseline starts on the device, and paints nothing
// else: what a page shows as text, on a device of any resolution.
class PaintedText : public QPaintDevice
{
public:
    struct Item
    {
        QPointF At; // device dots
        QString Text;
    };

    // A sheet of `sizeMm` at `dpi` dots per inch.
    PaintedText(double dpi, QSizeF sizeMm)
        : PaintedText(QSize(int(std::ceil(sizeMm.width() * dpi / 25.4)),
                          int(std::ceil(sizeMm.height() * dpi / 25.4))),
            dpi)
    {
    }
    // A widget's area of `size` pixels.
    explicit PaintedText(QSize size, double dpi = 96)
        : m_dpi(dpi)
        , m_size(size)
        , m_engine(*this)
    {
    }

    QPaintEngine *paintEngine() const override { return &m_engine; }
    const std::vector<Item> &Items() const { return m_items; }
    // The texts in the order they were painted.
    QStringList Texts() const
    {
        QStringList texts;
        for (const Item &item : m_items)
            texts << item.Text;
        return texts;
    }

    // The texts of each line as read across the page: items on one baseline
    // (within half a millimetre) joined left to right, blanks at the ends
    // dropped; lines from the top.
    QStringList Lines() const
    {
        std::vector<Item> items = m_items;
        const double tolerance = 0.5 * m_dpi / 25.4;
        std::sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
            return a.At.y() != b.At.y() ? a.At.y() < b.At.y() : a.At.x() < b.At.x();
        });
        std::vector<std::vector<Item>> rows;
        for (const Item &item : items) {
            if (rows.empty() || item.At.y() - rows.back().front().At.y() > tolerance)
                rows.emplace_back();
            rows.back().push_back(item);
        }
        QStringList lines;
        for (auto &row : rows) {
            std::sort(row.begin(), row.end(),
                [](const Item &a, const Item &b) { return a.At.x() < b.At.x(); });
            QString line;
            for (const Item &item : row)
                line += item.Text;
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
        }
        return lines;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return int(m_size.width() * 25.4 / m_dpi);
        case PdmHeightMM:
            return int(m_size.height() * 25.4 / m_dpi);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return int(std::lround(m_dpi));
        case PdmNumColors:
            return 1 << 24;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(PaintedText &device)
            : QPaintEngine(QPaintEngine::AllFeatures)
            , m_device(device)
        {
        }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override { }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
        void drawImage(
            const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
        {
        }
        void drawPath(const QPainterPath &) override { }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
        void drawRects(const QRectF *, int) override { }
        void drawLines(const QLineF *, int) override { }
        void drawEllipse(const QRectF &) override { }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            m_device.m_items.push_back({ painter()->transform().map(p), item.text() });
        }
        Type type() const override { return User; }

    private:
        PaintedText &m_device;
    };

    double m_dpi;
    QSize m_size;
    mutable Engine m_engine;
    std::vector<Item> m_items;
};
