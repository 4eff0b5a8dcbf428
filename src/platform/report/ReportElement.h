#pragma once

#include "platform/chart/PieChart3D.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <optional>

// The kinds of element a band holds.
enum class ElementKind {
    Label, // fixed text: Caption
    DataText, // a field of a pipeline, formatted with DisplayFormat
    Picture, // an image from a resource path or file
    Shape, // a rectangle with fill and outline
    Line, // a rule along the top edge of its box
    RichText, // HTML text laid out in its box
    SystemVariable, // date or page number
    Chart // a 3-D pie chart filling its box
};

enum class ElementAlignment { Left, Center, Right };

enum class SystemVariableKind {
    Date, // today's date in the user's short date format
    PageNumber, // the absolute page number
    PageCount, // the number of pages of the job
    PageSetDesc // "Page n of m"
};

// One element of a band: plain data, read from a layout file and changed by
// report handlers between band printings (visibility, captions, colours, chart
// points). A band printing takes a copy, so what a handler sets applies to
// that printing and to later ones, never to pages already laid out.
//
// Geometry is in millimetres from the band's top-left corner inside the
// page margins.
struct ReportElement
{
    ElementKind Kind = ElementKind::Label;
    QString Name; // the component name in the layout ("ppLabel1")
    QString UserName; // an optional second name ("lblCopyright")
    QRectF Box; // millimetres: left, top, width, height
    bool Visible = true;

    // Text of labels, data texts and system variables.
    QFont Font; // family and point size; bold, italic, underline
    QColor FontColor = Qt::black;
    ElementAlignment Alignment = ElementAlignment::Left;
    // Shown as is by labels; a data text's value replaces it at print time.
    QString Caption;
    // Transparent (the default) paints no background behind text.
    bool Transparent = true;
    QColor BackColor = Qt::white;

    // Data texts: the pipeline and field, and the display format (empty: the
    // value's plain form).
    QString Pipeline;
    QString Field;
    QString DisplayFormat;

    // Pictures: resource path (":/pictures/logo.png") or file path.
    QString PicturePath;
    QImage Picture; // when null, PicturePath is decoded at the first painting
    bool Stretch = true; // scale to the box (else natural size at 96 dpi)
    bool MaintainAspectRatio = false;
    bool Center = true;

    // Shapes: no value means no fill / no outline.
    std::optional<QColor> BrushColor = QColor(Qt::white);
    std::optional<QColor> PenColor = QColor(Qt::black);
    double PenWidthPoints = 0; // 0 is a hairline of one device dot

    // Lines: drawn along the top edge of the box, this thick and this colour.
    double LineWeightPoints = 1;
    QColor LineColor = Qt::black;

    // Rich texts: HTML; the default font of the text is Font.
    QString RichText;

    SystemVariableKind Variable = SystemVariableKind::Date;

    // Charts.
    PieChart3D Chart;
};
