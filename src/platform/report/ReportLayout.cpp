/*
 * Loads a report layout from JSON into a Report and throws EReportError, naming the file, the
 * place and the reason, at the first problem. Each JSON object is read through its own Reader,
 * which records every key asked for. finish is called after all the reads of that object, and any
 * key never asked for then counts as an error. LoadFromData reads the page, preview, pipelines and
 * data pipeline before the bands, because elements are checked against the pipelines already
 * declared. A failure can leave the report partly filled.
 */
#include "platform/report/ReportLayout.h"

#include "platform/report/Report.h"
#include "platform/report/ReportError.h"

#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// Reads one JSON object, checking that every key it holds is known, so a
// misspelt key in a layout is an error and not a silent default.
class Reader
{
public:
    // where names the object in messages, such as "band Body" or "element Total font", and is
    // built by the caller from its parent's place.
    Reader(const QJsonObject &object, QString where, const QString &file)
        : m_object(object)
        , m_where(std::move(where))
        , m_file(file)
    {
    }

    // Always throws; [[noreturn]] lets callers such as choice end without a return.
    [[noreturn]] void fail(const QString &reason) const
    {
        throw EReportError(QStringLiteral("The report layout \"%1\" is not valid: %2: %3")
                               .arg(m_file, m_where, reason));
    }

    // The key is marked as read even when it is absent, so asking about an optional key never
    // makes finish report it.
    bool has(const QString &key)
    {
        m_used.insert(key);
        return m_object.contains(key);
    }

    QJsonValue value(const QString &key)
    {
        m_used.insert(key);
        return m_object.value(key);
    }

    // The fallback applies only to a missing key. A key that holds null or text still fails, so
    // "size": null is an error, while no size key gives 10.
    double number(const QString &key, std::optional<double> fallback = std::nullopt)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined() && fallback)
            return *fallback;
        if (!v.isDouble())
            fail(QStringLiteral("\"%1\" must be a number").arg(key));
        return v.toDouble();
    }

    // A present value of the wrong type fails even when a fallback is given.
    QString text(const QString &key, std::optional<QString> fallback = std::nullopt)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined() && fallback)
            return *fallback;
        if (!v.isString())
            fail(QStringLiteral("\"%1\" must be a text").arg(key));
        return v.toString();
    }

    bool flag(const QString &key, bool fallback)
    {
        const QJsonValue v = value(key);
        // Unlike number and text, a fallback is always given here, so a missing flag never fails.
        if (v.isUndefined())
            return fallback;
        if (!v.isBool())
            fail(QStringLiteral("\"%1\" must be true or false").arg(key));
        return v.toBool();
    }

    QColor colourOf(const QJsonValue &v, const QString &key) const
    {
        const QJsonArray rgb = v.toArray();
        if (!v.isArray() || rgb.size() != 3)
            fail(QStringLiteral("\"%1\" must be [red, green, blue]").arg(key));
        int parts[3];
        for (int i = 0; i < 3; ++i) {
            const double c = rgb[i].toDouble(-1);
            if (!rgb[i].isDouble() || c < 0 || c > 255 || c != int(c))
                fail(QStringLiteral("\"%1\" must hold whole numbers 0..255").arg(key));
            parts[i] = int(c);
        }
        return QColor(parts[0], parts[1], parts[2]);
    }

    QColor colour(const QString &key, const QColor &fallback)
    {
        const QJsonValue v = value(key);
        return v.isUndefined() ? fallback : colourOf(v, key);
    }

    // A colour, or null for none; a missing key keeps the fallback.
    std::optional<QColor> optionalColour(const QString &key, std::optional<QColor> fallback)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return fallback;
        if (v.isNull())
            return std::nullopt;
        return colourOf(v, key);
    }

    // A missing optional list reads as empty; a missing required one fails as not being a list.
    QJsonArray array(const QString &key, bool required)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined() && !required)
            return {};
        if (!v.isArray())
            fail(QStringLiteral("\"%1\" must be a list").arg(key));
        return v.toArray();
    }

    // A missing object reads as empty, so a Reader over it applies every fallback and fails only
    // on required keys.
    QJsonObject object(const QString &key)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return {};
        if (!v.isObject())
            fail(QStringLiteral("\"%1\" must be an object").arg(key));
        return v.toObject();
    }

    // The value is compared as text. A number or any other non-text becomes an empty string,
    // matches no option and fails. The fallback applies only when the key is missing.
    template <typename T>
    T choice(
        const QString &key, std::initializer_list<std::pair<const char *, T>> options, T fallback)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return fallback;
        for (const auto &[name, result] : options) {
            if (v.toString() == QLatin1String(name))
                return result;
        }
        fail(QStringLiteral("\"%1\" has an unknown value").arg(key));
    }

    // Fails on any key that nothing read.
    void finish() const
    {
        // Meant to run after every read of this object, since a key read afterwards would already
        // have been reported.
        for (auto it = m_object.begin(); it != m_object.end(); ++it) {
            if (!m_used.contains(it.key()))
                fail(QStringLiteral("unknown key \"%1\"").arg(it.key()));
        }
    }

    const QString &where() const { return m_where; }
    const QString &file() const { return m_file; }

private:
    QJsonObject m_object;
    QString m_where;
    QString m_file;
    // Every key asked for so far, including those that turned out to be absent.
    QSet<QString> m_used;
};

QFont readFont(Reader &owner, const QString &file)
{
    // The font object may be left out, which gives Tahoma at 10 points, neither bold, italic nor
    // underlined.
    Reader r(owner.object(QStringLiteral("font")), owner.where() + QStringLiteral(" font"), file);
    QFont font(r.text(QStringLiteral("family"), QStringLiteral("Tahoma")));
    const double size = r.number(QStringLiteral("size"), 10);
    // Zero and negative sizes are rejected before setPointSizeF sees them.
    if (size <= 0)
        r.fail(QStringLiteral("\"size\" must be positive"));
    font.setPointSizeF(size);
    font.setBold(r.flag(QStringLiteral("bold"), false));
    font.setItalic(r.flag(QStringLiteral("italic"), false));
    font.setUnderline(r.flag(QStringLiteral("underline"), false));
    r.finish();
    return font;
}

// Shared by label, data text and system variable elements. Because finish checks what was read,
// these keys are accepted only for those kinds.
void readTextKeys(Reader &r, ReportElement &e, const QString &file)
{
    e.Font = readFont(r, file);
    e.FontColor = r.colour(QStringLiteral("color"), Qt::black);
    e.Alignment = r.choice<ElementAlignment>(QStringLiteral("alignment"),
        { { "left", ElementAlignment::Left }, { "center", ElementAlignment::Center },
            { "right", ElementAlignment::Right } },
        ElementAlignment::Left);
    e.Transparent = r.flag(QStringLiteral("transparent"), true);
    e.BackColor = r.colour(QStringLiteral("backColor"), Qt::white);
}

// A relative path resolves against the working directory. An unreadable file fails as a layout
// error.
QString readResourceText(Reader &r, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        r.fail(QStringLiteral("the file \"%1\" cannot be read").arg(path));
    return QString::fromUtf8(f.readAll());
}

// Each point is its own object with a required numeric value, an optional label and a gray default
// colour. A point that is not an object reads as empty and so fails on its value.
void readChart(Reader &owner, PieChart3D &chart, const QString &file)
{
    Reader r(owner.object(QStringLiteral("chart")), owner.where() + QStringLiteral(" chart"), file);
    chart.DepthPercent = r.number(QStringLiteral("depth"), 55);
    chart.Elevation = r.number(QStringLiteral("elevation"), 315);
    chart.Rotation = r.number(QStringLiteral("rotation"), 360);
    chart.Perspective = r.number(QStringLiteral("perspective"), 0);
    chart.Series1.RotationAngle = r.number(QStringLiteral("firstSliceAngle"), 130);
    chart.Series1.Circled = r.flag(QStringLiteral("circled"), false);
    chart.Series1.OutlineColor = r.colour(QStringLiteral("outline"), QColor(231, 231, 231));
    chart.BackColor = r.colour(QStringLiteral("backColor"), Qt::white);
    const QJsonArray points = r.array(QStringLiteral("points"), false);
    for (const QJsonValue &v : points) {
        Reader p(v.toObject(), r.where() + QStringLiteral(" point"), file);
        chart.Series1.AddPoint(p.number(QStringLiteral("value")),
            p.text(QStringLiteral("label"), QString()),
            p.colour(QStringLiteral("color"), Qt::gray));
        p.finish();
    }
    r.finish();
}

// The place in messages comes from the raw name before that name is checked, so even errors about
// the element's own keys say which element they concern.
ReportElement readElement(const QJsonValue &value, const QString &bandName, const QString &file)
{
    if (!value.isObject())
        throw EReportError(QStringLiteral("The report layout \"%1\" is not valid: band %2: an "
                                          "element must be an object")
                               .arg(file, bandName));
    const QJsonObject object = value.toObject();
    Reader r(object,
        QStringLiteral("element %1").arg(object.value(QStringLiteral("name")).toString()), file);
    ReportElement e;
    e.Name = r.text(QStringLiteral("name"));
    // An empty name fails just as a missing one does.
    if (e.Name.isEmpty())
        r.fail(QStringLiteral("\"name\" must not be empty"));
    e.UserName = r.text(QStringLiteral("userName"), QString());
    e.Kind = r.choice<ElementKind>(QStringLiteral("kind"),
        { { "label", ElementKind::Label }, { "dataText", ElementKind::DataText },
            { "picture", ElementKind::Picture }, { "shape", ElementKind::Shape },
            { "line", ElementKind::Line }, { "richText", ElementKind::RichText },
            { "systemVariable", ElementKind::SystemVariable }, { "chart", ElementKind::Chart } },
        ElementKind::Label);
    // choice falls back to Label when kind is missing, so this separate check is what makes kind
    // required. An unknown kind has already failed inside choice.
    if (!object.contains(QStringLiteral("kind")))
        r.fail(QStringLiteral("\"kind\" is missing"));
    // All four box numbers are required. A negative left or top is allowed; only negative sizes
    // fail.
    e.Box = QRectF(r.number(QStringLiteral("left")), r.number(QStringLiteral("top")),
        r.number(QStringLiteral("width")), r.number(QStringLiteral("height")));
    if (e.Box.width() < 0 || e.Box.height() < 0)
        r.fail(QStringLiteral("width and height must not be negative"));
    // visible defaults to true for every kind.
    e.Visible = r.flag(QStringLiteral("visible"), true);

    // Keys read in only one case are valid only for that kind, so a caption on a line element
    // fails in finish.
    switch (e.Kind) {
    case ElementKind::Label:
        e.Caption = r.text(QStringLiteral("caption"), QString());
        readTextKeys(r, e, file);
        break;
    case ElementKind::DataText:
        e.Pipeline = r.text(QStringLiteral("pipeline"));
        e.Field = r.text(QStringLiteral("field"));
        e.DisplayFormat = r.text(QStringLiteral("displayFormat"), QString());
        readTextKeys(r, e, file);
        break;
    case ElementKind::SystemVariable:
        e.Variable = r.choice<SystemVariableKind>(QStringLiteral("variable"),
            { { "date", SystemVariableKind::Date },
                { "pageNumber", SystemVariableKind::PageNumber },
                { "pageCount", SystemVariableKind::PageCount },
                { "pageSetDesc", SystemVariableKind::PageSetDesc } },
            SystemVariableKind::Date);
        readTextKeys(r, e, file);
        break;
    case ElementKind::Picture:
        e.PicturePath = r.text(QStringLiteral("picture"));
        e.Stretch = r.flag(QStringLiteral("stretch"), true);
        e.MaintainAspectRatio = r.flag(QStringLiteral("maintainAspectRatio"), false);
        e.Center = r.flag(QStringLiteral("center"), true);
        // Only the header is read here; the picture is decoded when first
        // painted, off the way to the first window.
        if (!QImageReader(e.PicturePath).canRead())
            r.fail(QStringLiteral("the picture \"%1\" cannot be read").arg(e.PicturePath));
        break;
    case ElementKind::Shape:
        // Brush and pen accept null for none and default to white and black when absent.
        e.BrushColor = r.optionalColour(QStringLiteral("brush"), QColor(Qt::white));
        e.PenColor = r.optionalColour(QStringLiteral("pen"), QColor(Qt::black));
        e.PenWidthPoints = r.number(QStringLiteral("penWidth"), 0);
        break;
    case ElementKind::Line:
        e.LineWeightPoints = r.number(QStringLiteral("weight"), 1);
        e.LineColor = r.colour(QStringLiteral("color"), Qt::black);
        break;
    case ElementKind::RichText:
        e.Font = readFont(r, file);
        e.FontColor = r.colour(QStringLiteral("color"), Qt::black);
        // When both keys are present, html is used and file is never asked for, so finish then
        // reports file as an unknown key.
        if (r.has(QStringLiteral("html")))
            e.RichText = r.text(QStringLiteral("html"));
        else if (r.has(QStringLiteral("file")))
            e.RichText = readResourceText(r, r.text(QStringLiteral("file")));
        else
            r.fail(QStringLiteral("a rich text needs \"html\" or \"file\""));
        break;
    case ElementKind::Chart:
        readChart(r, e.Chart, file);
        break;
    }
    r.finish();
    return e;
}

// Pipelines are added to the report one at a time, so the duplicate-name check sees only those
// declared earlier in the list.
void readPipelines(Report &report, Reader &top, const QString &file)
{
    for (const QJsonValue &v : top.array(QStringLiteral("pipelines"), false)) {
        Reader r(v.toObject(),
            QStringLiteral("pipeline %1")
                .arg(v.toObject().value(QStringLiteral("name")).toString()),
            file);
        const QString name = r.text(QStringLiteral("name"));
        const QString kind = r.text(QStringLiteral("kind"));
        std::unique_ptr<ReportPipeline> pipeline;
        // Any other kind fails at once, and fail never returns, so pipeline is set whenever the
        // code below runs.
        if (kind == QLatin1String("model")) {
            pipeline = std::make_unique<ModelPipeline>();
        } else if (kind == QLatin1String("jit")) {
            auto jit = std::make_unique<JITPipeline>();
            // recordCount defaults to 1, and the int conversion drops any fraction, so 2.9 gives
            // 2.
            jit->RecordCountValue = int(r.number(QStringLiteral("recordCount"), 1));
            pipeline = std::move(jit);
        } else {
            r.fail(QStringLiteral("\"kind\" must be \"model\" or \"jit\""));
        }
        if (report.Pipeline(name))
            r.fail(QStringLiteral("a second pipeline of that name"));
        pipeline->Name = name;
        // fields is required but may be an empty list; the fields keep the list's order.
        for (const QJsonValue &f : r.array(QStringLiteral("fields"), true)) {
            Reader fr(f.toObject(), r.where() + QStringLiteral(" field"), file);
            PipelineField field;
            field.Name = fr.text(QStringLiteral("name"));
            // A missing column reads as -1.
            field.Column = int(fr.number(QStringLiteral("column"), -1));
            field.Type = fr.choice<FieldType>(QStringLiteral("type"),
                { { "string", FieldType::String }, { "integer", FieldType::Integer },
                    { "extended", FieldType::Extended }, { "boolean", FieldType::Boolean } },
                FieldType::String);
            fr.finish();
            pipeline->Fields.push_back(field);
        }
        r.finish();
        report.AddPipeline(std::move(pipeline));
    }
}

} // namespace

namespace ReportLayout {

// Load only opens the file. All checking happens in LoadFromData, which uses the path as the name
// in messages.
void Load(Report &report, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EReportError(QStringLiteral("The report layout \"%1\" cannot be read.").arg(path));
    LoadFromData(report, f.readAll(), path);
}

void LoadFromData(Report &report, const QByteArray &json, const QString &file)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A document that parses but is not an object, such as a top-level array, is rejected here as
    // well.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw EReportError(QStringLiteral("The report layout \"%1\" is not valid JSON: %2")
                               .arg(file, error.errorString()));
    Reader top(document.object(), QStringLiteral("report"), file);
    // name is required, while deviceType and documentName default to Screen and Report.
    report.Name = top.text(QStringLiteral("name"));
    report.DeviceType = top.text(QStringLiteral("deviceType"), QStringLiteral("Screen"));
    report.DocumentName = top.text(QStringLiteral("documentName"), QStringLiteral("Report"));

    Reader page(top.object(QStringLiteral("page")), QStringLiteral("page"), file);
    // Only Letter is accepted. The paper size is then fixed at 215.9 by 279.4 mm, and the
    // orientation is kept apart from it.
    if (page.text(QStringLiteral("paper"), QStringLiteral("Letter")) != QLatin1String("Letter"))
        page.fail(QStringLiteral("only \"Letter\" paper is known"));
    report.PrinterSetup.PaperSizeMm = QSizeF(215.9, 279.4);
    report.PrinterSetup.PageOrientation = page.choice<ReportPageSetup::Orientation>(
        QStringLiteral("orientation"),
        { { "portrait", ReportPageSetup::Portrait }, { "landscape", ReportPageSetup::Landscape } },
        ReportPageSetup::Portrait);
    // margins may be absent as an object, but its four numbers are required, so a layout without
    // margins fails.
    Reader margins(page.object(QStringLiteral("margins")), QStringLiteral("margins"), file);
    report.PrinterSetup.MarginTopMm = margins.number(QStringLiteral("top"));
    report.PrinterSetup.MarginBottomMm = margins.number(QStringLiteral("bottom"));
    report.PrinterSetup.MarginLeftMm = margins.number(QStringLiteral("left"));
    report.PrinterSetup.MarginRightMm = margins.number(QStringLiteral("right"));
    margins.finish();
    page.finish();

    Reader preview(top.object(QStringLiteral("preview")), QStringLiteral("preview"), file);
    report.PreviewFormSettings.Zoom
        = preview.choice<ReportPreviewSettings::ZoomMode>(QStringLiteral("zoom"),
            { { "pageWidth", ReportPreviewSettings::zsPageWidth },
                { "wholePage", ReportPreviewSettings::zsWholePage },
                { "percentage", ReportPreviewSettings::zsPercentage } },
            ReportPreviewSettings::zsPageWidth);
    // The percentage is read whatever the zoom mode, and the int conversion drops any fraction, so
    // 87.5 gives 87.
    report.PreviewFormSettings.ZoomPercentage
        = int(preview.number(QStringLiteral("zoomPercentage"), 100));
    report.PreviewFormSettings.Display
        = preview.choice<ReportPreviewSettings::PageDisplay>(QStringLiteral("display"),
            { { "continuous", ReportPreviewSettings::pdContinuous },
                { "single", ReportPreviewSettings::pdSingle } },
            ReportPreviewSettings::pdContinuous);
    report.PreviewFormSettings.TextSearch = preview.flag(QStringLiteral("textSearch"), true);
    // One option list serves both panes, and both default to off.
    const std::initializer_list<std::pair<const char *, ReportPreviewSettings::Pane>> panes
        = { { "off", ReportPreviewSettings::paneOff },
              { "hidden", ReportPreviewSettings::paneHidden },
              { "shown", ReportPreviewSettings::paneShown } };
    report.PreviewFormSettings.Thumbnails = preview.choice<ReportPreviewSettings::Pane>(
        QStringLiteral("thumbnails"), panes, ReportPreviewSettings::paneOff);
    report.PreviewFormSettings.Outline = preview.choice<ReportPreviewSettings::Pane>(
        QStringLiteral("outline"), panes, ReportPreviewSettings::paneOff);
    preview.finish();

    // Pipelines are read before the data pipeline name and the bands, so both can be checked
    // against them.
    readPipelines(report, top, file);
    // An empty or absent dataPipeline means there is no data pipeline; a named one must be
    // declared.
    report.DataPipeline = top.text(QStringLiteral("dataPipeline"), QString());
    if (!report.DataPipeline.isEmpty() && !report.Pipeline(report.DataPipeline))
        top.fail(
            QStringLiteral("the data pipeline \"%1\" is not declared").arg(report.DataPipeline));

    // Element names must be unique across all bands, not only within one, and each band kind may
    // appear at most once.
    QSet<QString> names;
    QSet<BandKind> kinds;
    for (const QJsonValue &v : top.array(QStringLiteral("bands"), true)) {
        Reader r(v.toObject(),
            QStringLiteral("band %1").arg(v.toObject().value(QStringLiteral("name")).toString()),
            file);
        ReportBand band;
        band.Name = r.text(QStringLiteral("name"));
        band.Kind = r.choice<BandKind>(QStringLiteral("kind"),
            { { "title", BandKind::Title }, { "header", BandKind::Header },
                { "detail", BandKind::Detail }, { "footer", BandKind::Footer } },
            BandKind::Detail);
        if (!v.toObject().contains(QStringLiteral("kind")))
            r.fail(QStringLiteral("\"kind\" is missing"));
        if (kinds.contains(band.Kind))
            r.fail(QStringLiteral("a second band of that kind"));
        kinds.insert(band.Kind);
        // height is required and may be zero.
        band.HeightMm = r.number(QStringLiteral("height"));
        if (band.HeightMm < 0)
            r.fail(QStringLiteral("\"height\" must not be negative"));
        band.Visible = r.flag(QStringLiteral("visible"), true);
        // elements may be left out, which gives an empty band.
        for (const QJsonValue &e : r.array(QStringLiteral("elements"), false)) {
            ReportElement element = readElement(e, band.Name, file);
            if (names.contains(element.Name))
                r.fail(QStringLiteral("a second element named \"%1\"").arg(element.Name));
            names.insert(element.Name);
            // Only data text elements name a pipeline here. An undeclared one fails with the band
            // as the place.
            if (element.Kind == ElementKind::DataText && !report.Pipeline(element.Pipeline))
                r.fail(QStringLiteral("element %1 reads the undeclared pipeline \"%2\"")
                           .arg(element.Name, element.Pipeline));
            band.Elements.push_back(std::move(element));
        }
        r.finish();
        report.Bands.push_back(std::move(band));
    }
    // Runs last, after the bands, so every top-level key read above counts as known.
    top.finish();
}

} // namespace ReportLayout
