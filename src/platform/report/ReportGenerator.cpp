/*
 * Lays out a report into pages in one pass. run creates a fresh GeneratorState and page list and
 * drives newPage, printBand and finishPage. All three work on the last page in the list and share
 * the vertical cursor yMm. printBand runs a band's handler, takes a shared copy of its elements
 * and adds one placed item per visible element. Label, data-field, date and page-number texts are
 * filled in at that moment. The page number written back through m_absolutePageNo is the count of
 * pages begun so far.
 */
#include "platform/report/ReportGenerator.h"

#include "platform/format/DisplayFormat.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPages.h"

#include <QDate>
#include <QLocale>
#include <map>

namespace {

// Any field type without its own case, String included, formats as text.
DisplayFormat::ValueType valueTypeOf(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
        return DisplayFormat::ValueType::Integer;
    case FieldType::Extended:
        return DisplayFormat::ValueType::Extended;
    case FieldType::Boolean:
        return DisplayFormat::ValueType::Boolean;
    case FieldType::String:
        break;
    }
    return DisplayFormat::ValueType::String;
}

} // namespace

// State of one run, kept out of the header.
struct GeneratorState
{
    // The top of the printable area, where the first band of every page starts.
    double pageTopMm = 0;
    double pageBottomMm = 0; // the top of the footer band
    double yMm = 0; // where the next band goes
    // Set once a detail band is on the page. The page-break test is skipped until then, so a
    // detail taller than the free space still prints once instead of producing empty pages.
    bool pageHasDetail = false;
    // Formatted once per run, so every page shows the same date.
    QString date;
    ReportPipeline *data = nullptr;
    // Band snapshots, reused while no handler has run since they were taken.
    std::map<const ReportBand *, std::pair<std::shared_ptr<const std::vector<ReportElement>>, int>>
        snapshots;
    // Counts handler calls in this run. A snapshot holding a different count is stale, so a call
    // to any handler, the report's or a band's, invalidates every band's cached elements.
    int handlerRuns = 0;
};

ReportGenerator::ReportGenerator(Report &report, int &absolutePageNo)
    : m_report(report)
    , m_absolutePageNo(absolutePageNo)
{
}

ReportGenerator::~ReportGenerator() = default;

std::unique_ptr<ReportPages> ReportGenerator::run()
{
    // All per-run state is replaced here, so the generator can run again; the pages and the page
    // counter start over from zero, and the report handler sees page 0.
    m_state = std::make_unique<GeneratorState>();
    GeneratorState &s = *m_state;

    m_pages = std::make_unique<ReportPages>();
    m_absolutePageNo = 0;
    // The report's handler runs before the margins, bands and data pipeline are read, so any
    // change it makes to them applies to this run.
    if (m_report.OnBeforePrint) {
        ++s.handlerRuns;
        m_report.OnBeforePrint();
    }

    s.date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    const QRectF printable = m_report.PrinterSetup.PrintableRectMm();
    m_leftMm = printable.left();
    s.pageTopMm = printable.top();

    auto visibleBand = [this](BandKind kind) -> ReportBand * {
        ReportBand *band = m_report.Band(kind);
        return band && band->Visible ? band : nullptr;
    };
    ReportBand *title = visibleBand(BandKind::Title);
    ReportBand *detail = visibleBand(BandKind::Detail);
    ReportBand *footer = visibleBand(BandKind::Footer);
    // Detail rows stop at the top of the footer band. For example, a printable bottom of 269.4 mm
    // and a 20 mm footer give a pageBottomMm of 249.4.
    s.pageBottomMm = printable.bottom() - (footer ? footer->HeightMm : 0);

    // Without a named data pipeline the detail band prints once. A name that resolves to no
    // pipeline counts as zero records.
    int records = 1;
    if (!m_report.DataPipeline.isEmpty()) {
        s.data = m_report.Pipeline(m_report.DataPipeline);
        records = s.data ? s.data->RecordCount() : 0;
    }
    if (records <= 0) {
        // No data: one blank page, no band prints.
        m_pages->pages.emplace_back();
        m_absolutePageNo = 1;
        return std::move(m_pages);
    }

    // The title gets a page of its own, with the footer but without the header, and it counts as
    // page 1.
    if (title) {
        newPage(true);
        printBand(*title, s.yMm);
        finishPage();
    }
    newPage(false);
    for (m_record = 0; m_record < records; ++m_record) {
        if (!detail)
            break;
        // The 1e-9 allowance keeps rounding from breaking a page too early. With pageBottomMm 250,
        // yMm 240 and a 10 mm detail, 250 is not above 250 plus the allowance, so the row still
        // fits.
        if (s.pageHasDetail && s.yMm + detail->HeightMm > s.pageBottomMm + 1e-9) {
            finishPage();
            newPage(false);
        }
        printBand(*detail, s.yMm);
        s.pageHasDetail = true;
    }
    // The last page always gets its footer, even when there is no detail band.
    finishPage();
    return std::move(m_pages);
}

void ReportGenerator::newPage(bool titlePage)
{
    m_pages->pages.emplace_back();
    // Page numbers are positions in the page list, so when a title exists the first body page is
    // 2.
    m_absolutePageNo = int(m_pages->pages.size());
    m_state->yMm = m_state->pageTopMm;
    m_state->pageHasDetail = false;
    // The header prints at the page top and moves yMm below itself before any detail row is
    // placed.
    if (!titlePage) {
        ReportBand *header = m_report.Band(BandKind::Header);
        if (header && header->Visible)
            printBand(*header, m_state->yMm);
    }
}

void ReportGenerator::finishPage()
{
    // The footer goes at pageBottomMm rather than at yMm, so it lands at the same height on every
    // page however full the page is.
    ReportBand *footer = m_report.Band(BandKind::Footer);
    if (footer && footer->Visible)
        printBand(*footer, m_state->pageBottomMm);
}

void ReportGenerator::printBand(ReportBand &band, double topMm)
{
    GeneratorState &s = *m_state;
    // The handler runs before the snapshot below is taken, so changes it makes to band.Elements
    // show in this print.
    if (band.OnBeforePrint) {
        ++s.handlerRuns;
        band.OnBeforePrint();
    }
    // The elements are copied only when there is no snapshot yet or a handler has run since the
    // last copy. Placed items share that copy, so later edits to the band leave pages already laid
    // out unchanged.
    auto &cached = s.snapshots[&band];
    if (!cached.first || cached.second != s.handlerRuns) {
        cached.first = std::make_shared<const std::vector<ReportElement>>(band.Elements);
        cached.second = s.handlerRuns;
    }
    const auto &snapshot = cached.first;

    ReportPage &page = m_pages->pages.back();
    const QPointF origin(m_leftMm, topMm);
    for (int i = 0; i < int(snapshot->size()); ++i) {
        const ReportElement &element = (*snapshot)[i];
        if (!element.Visible)
            continue;
        // Each placed item holds the shared snapshot and its index rather than its own copy of the
        // element, plus the band origin. The text stays empty for kinds not handled below.
        PlacedElement placed { snapshot, i, origin, QString() };
        switch (element.Kind) {
        case ElementKind::Label:
            placed.text = element.Caption;
            break;
        case ElementKind::DataText: {
            ReportPipeline *pipeline = m_report.Pipeline(element.Pipeline);
            if (pipeline) {
                // Only the report's data pipeline follows the current record; any other pipeline
                // always gives its first record. A missing pipeline leaves the text empty.
                const int record = pipeline == s.data ? m_record : 0;
                placed.text
                    = DisplayFormat::FormatValue(pipeline->FieldValue(record, element.Field),
                        valueTypeOf(pipeline->TypeOf(element.Field)), element.DisplayFormat);
            }
            break;
        }
        case ElementKind::SystemVariable:
            if (element.Variable == SystemVariableKind::Date)
                placed.text = s.date;
            else if (element.Variable == SystemVariableKind::PageNumber)
                placed.text = QString::number(m_absolutePageNo);
            break;
        default:
            break;
        }
        page.items.push_back(std::move(placed));
    }
    // After the footer this moves yMm past pageBottomMm, which the next newPage resets.
    s.yMm = topMm + band.HeightMm;
}
