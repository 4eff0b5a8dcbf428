/*
 * Checks report generation from a JSON layout. LoadFromData builds bands, elements and pipelines
 * into a Report. The fixture then binds a QStandardItemModel to the model pipeline and answers the
 * jit pipeline's field requests with a callback. Generate prints the bands, raising OnBeforePrint
 * on the report and on each band as it prints. PageCount, TextsOnPage and ElementsOnPage then read
 * the laid-out pages. Malformed layouts must be refused with an EReportError naming the file, and
 * ReportPageSetup is checked for margin units and orientation.
 */
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportLayout.h"

#include "support/FixedSeparators.h"
#include <gtest/gtest.h>

#include <QStandardItemModel>

namespace {

// Letter with 10 mm margins: 259.4 mm of printable height. Below a header
// and footer of 10 mm each, 23 detail rows of 10 mm fit on a page.
const char *const PagedLayout = R"json({
  "name": "Paged",
  "page": { "paper": "Letter", "orientation": "portrait",
            "margins": { "top": 10, "bottom": 10, "left": 10, "right": 10 } },
  "dataPipeline": "rows",
  "pipelines": [
    { "name": "rows", "kind": "model", "fields": [ { "name": "N" }, { "name": "Amount" } ] },
    { "name": "jit", "kind": "jit", "fields": [ { "name": "Title", "type": "string" } ] }
  ],
  "bands": [
    { "name": "title", "kind": "title", "height": 200, "elements": [
      { "name": "titleText", "kind": "dataText", "pipeline": "jit", "field": "Title",
        "left": 0, "top": 0, "width": 100, "height": 8 } ] },
    { "name": "header", "kind": "header", "height": 10, "elements": [
      { "name": "caption", "kind": "label", "caption": "Amount",
        "left": 0, "top": 0, "width": 30, "height": 5 } ] },
    { "name": "detail", "kind": "detail", "height": 10, "elements": [
      { "name": "n", "kind": "dataText", "pipeline": "rows", "field": "N",
        "left": 0, "top": 0, "width": 10, "height": 5, "alignment": "right" },
      { "name": "amount", "kind": "dataText", "pipeline": "rows", "field": "Amount",
        "displayFormat": "#,0.00;(#,0.00)", "left": 20, "top": 0, "width": 30, "height": 5 } ] },
    { "name": "footer", "kind": "footer", "height": 10, "elements": [
      { "name": "page", "kind": "systemVariable", "variable": "pageNumber",
        "left": 0, "top": 0, "width": 10, "height": 5 },
      { "name": "copyright", "kind": "label", "caption": "(c) us",
        "left": 50, "top": 0, "width": 30, "height": 5 } ] }
  ]
})json";

class ReportLayoutTest : public FixedSeparators
{
protected:
    // The layout is loaded first because both pipelines looked up next are created by it. SetModel
    // reads fields from Qt::DisplayRole. The jit callback fills only Title and leaves the value
    // untouched for any other field.
    void SetUp() override
    {
        FixedSeparators::SetUp();
        ReportLayout::LoadFromData(report, PagedLayout, QStringLiteral("paged.json"));
        report.DBPipeline(QStringLiteral("rows"))->SetModel(&model, Qt::DisplayRole);
        report.JITPipelineNamed(QStringLiteral("jit"))->OnGetFieldValue
            = [](const QString &name, QVariant &value) {
                  if (name == QLatin1String("Title"))
                      value = QStringLiteral("My Title");
              };
    }

    // clear() also drops the column count, so it is set again before rows go in. Row i carries N =
    // i and Amount = 1000 × i, so row 3 prints 3 and 3,000.00. The model owns the appended items.
    void setRows(int count)
    {
        model.clear();
        model.setColumnCount(2);
        for (int i = 1; i <= count; ++i) {
            auto *n = new QStandardItem;
            n->setData(i, Qt::DisplayRole);
            auto *amount = new QStandardItem;
            amount->setData(1000.0 * i, Qt::DisplayRole);
            model.appendRow({ n, amount });
        }
    }

    Report report;
    QStandardItemModel model;
};

// Page 1 carries the 200 mm title band and the footer, with no header and no rows. Rows then get
// 259.4 − 20 = 239.4 mm per page, room for 23, so 50 rows fill pages 2, 3 and 4 with 23, 23 and 4.
// The report's event comes first, then each band's in print order, with the header starting on
// page 2.
TEST_F(ReportLayoutTest, TitlePageThenHeaderFromPageTwoAndFooterOnEveryPage)
{
    setRows(50);
    QStringList events;
    report.OnBeforePrint = [&] { events << QStringLiteral("report"); };
    for (const char *band : { "title", "header", "footer" }) {
        report.Band(QString::fromLatin1(band))->OnBeforePrint = [&, band] {
            events << QStringLiteral("%1@%2").arg(QLatin1String(band)).arg(report.AbsolutePageNo());
        };
    }
    report.Generate();

    ASSERT_EQ(report.PageCount(), 4); // title page, then 23 + 23 + 4 rows
    EXPECT_EQ(report.TextsOnPage(0), QStringList({ "My Title", "1", "(c) us" }));
    const QStringList page2 = report.TextsOnPage(1);
    ASSERT_GE(page2.size(), 5);
    EXPECT_EQ(page2.mid(0, 5), QStringList({ "Amount", "1", "1,000.00", "2", "2,000.00" }));
    EXPECT_EQ(page2.mid(page2.size() - 4), QStringList({ "23", "23,000.00", "2", "(c) us" }));
    EXPECT_EQ(report.TextsOnPage(2).mid(0, 2), QStringList({ "Amount", "24" }));
    EXPECT_EQ(report.TextsOnPage(3).size(), 1 + 4 * 2 + 2);
    EXPECT_EQ(events,
        QStringList({ "report", "title@1", "footer@1", "header@2", "footer@2", "header@3",
            "footer@3", "header@4", "footer@4" }));
}

// 23 rows end exactly at the bottom of page 2 and start no third page; the 24th row does.
// Generating again replaces the earlier pages rather than adding to them.
TEST_F(ReportLayoutTest, RowsThatExactlyFillAPageDoNotStartAnother)
{
    setRows(23);
    report.Generate();
    EXPECT_EQ(report.PageCount(), 2);
    setRows(24);
    report.Generate();
    EXPECT_EQ(report.PageCount(), 3);
}

// With no rows, the report event still fires once, but no band prints, not even title or footer,
// and the single page is empty.
TEST_F(ReportLayoutTest, NoRecordsGiveOneBlankPageWithoutBands)
{
    setRows(0);
    int reportEvents = 0;
    int bandEvents = 0;
    report.OnBeforePrint = [&] { ++reportEvents; };
    report.Band(QStringLiteral("title"))->OnBeforePrint = [&] { ++bandEvents; };
    report.Band(QStringLiteral("footer"))->OnBeforePrint = [&] { ++bandEvents; };
    report.Generate();
    EXPECT_EQ(report.PageCount(), 1);
    EXPECT_TRUE(report.ElementsOnPage(0).isEmpty());
    EXPECT_EQ(reportEvents, 1);
    EXPECT_EQ(bandEvents, 0);
}

// Each handler runs before its band prints on each page, and its change shows in that printing and
// later ones only. The page number is absent on page 1 and present on page 2, and each page's
// header caption carries that page's number.
TEST_F(ReportLayoutTest, ChangesInABandEventApplyFromThatPrintingOn)
{
    setRows(30);
    // The footer hides its page number on page 1 only; the change must not
    // reach back to pages already laid out.
    report.Band(QStringLiteral("footer"))->OnBeforePrint
        = [&] { report.Element(QStringLiteral("page"))->Visible = report.AbsolutePageNo() != 1; };
    // The detail rows see a caption change made between rows.
    report.Band(QStringLiteral("header"))->OnBeforePrint = [&] {
        report.Element(QStringLiteral("caption"))->Caption
            = QStringLiteral("Amount %1").arg(report.AbsolutePageNo());
    };
    report.Generate();
    ASSERT_EQ(report.PageCount(), 3);
    EXPECT_FALSE(report.ElementsOnPage(0).contains(QStringLiteral("page")));
    EXPECT_TRUE(report.ElementsOnPage(1).contains(QStringLiteral("page")));
    EXPECT_EQ(report.TextsOnPage(1).first(), QStringLiteral("Amount 2"));
    EXPECT_EQ(report.TextsOnPage(2).first(), QStringLiteral("Amount 3"));
}

// The first Generate shows the layout makes two pages. When the footer throws on page 2, the
// exception leaves Generate and the report holds no pages, not even the one finished before.
TEST_F(ReportLayoutTest, AFailingHandlerLeavesNoPages)
{
    setRows(5);
    report.Generate();
    ASSERT_EQ(report.PageCount(), 2);
    report.Band(QStringLiteral("footer"))->OnBeforePrint = [&] {
        if (report.AbsolutePageNo() == 2)
            throw std::runtime_error("footer failed");
    };
    EXPECT_THROW(report.Generate(), std::runtime_error);
    EXPECT_EQ(report.PageCount(), 0);
}

// With no title band and no data pipeline, the header prints on page 1 and the detail band prints
// once. The band heights sum to 24.342 + 220.928 + 13.758 = 259.028 mm, and all three land on one
// page.
TEST(ReportLayoutOnePage, WithoutTitleAndPipelineTheHeaderPrintsOnPageOneAndDetailOnce)
{
    Report report;
    ReportLayout::LoadFromData(report, R"json({
      "name": "Sheet",
      "page": { "margins": { "top": 6.35, "bottom": 6.35, "left": 6.35, "right": 6.35 } },
      "bands": [
        { "name": "h", "kind": "header", "height": 24.342, "elements": [
          { "name": "head", "kind": "label", "caption": "Head", "left": 0, "top": 0, "width": 9, "height": 9 } ] },
        { "name": "d", "kind": "detail", "height": 220.928, "elements": [
          { "name": "body", "kind": "label", "caption": "Body", "left": 0, "top": 0, "width": 9, "height": 9 } ] },
        { "name": "f", "kind": "footer", "height": 13.758, "elements": [
          { "name": "foot", "kind": "label", "caption": "Foot", "left": 0, "top": 0, "width": 9, "height": 9 } ] }
      ] })json",
        QStringLiteral("sheet.json"));
    report.Generate();
    ASSERT_EQ(report.PageCount(), 1);
    EXPECT_EQ(report.TextsOnPage(0), QStringList({ "Head", "Body", "Foot" }));
}

struct BadLayout
{
    const char *name;
    const char *json;
};

// Each case must throw an EReportError whose message names the file passed to LoadFromData. A case
// that loads is recorded as a failure, and the loop goes on. The cases cover syntax, an unknown
// key, a dangling pipeline reference, a duplicate name, a missing resource, a colour component of
// 256, band rules, a missing margin and wrong preview settings.
TEST(ReportLayoutErrors, MalformedLayoutsAreRefusedWithTheReason)
{
    const BadLayout cases[] = {
        { "not JSON", "{" },
        { "misspelt key",
            R"json({"name":"x","page":{"margins":{"top":1,"bottom":1,"left":1,"right":1}},"bands":[
              {"name":"d","kind":"detail","height":5,"elements":[
               {"name":"a","kind":"label","left":0,"top":0,"width":1,"height":1,"captoin":"x"}]}]})json" },
        { "unknown pipeline",
            R"json({"name":"x","page":{"margins":{"top":1,"bottom":1,"left":1,"right":1}},"bands":[
              {"name":"d","kind":"detail","height":5,"elements":[
               {"name":"a","kind":"dataText","pipeline":"p","field":"f","left":0,"top":0,"width":1,"height":1}]}]})json" },
        { "duplicate element",
            R"json({"name":"x","page":{"margins":{"top":1,"bottom":1,"left":1,"right":1}},"bands":[
              {"name":"d","kind":"detail","height":5,"elements":[
               {"name":"a","kind":"label","left":0,"top":0,"width":1,"height":1},
               {"name":"a","kind":"label","left":0,"top":0,"width":1,"height":1}]}]})json" },
        { "missing picture",
            R"json({"name":"x","page":{"margins":{"top":1,"bottom":1,"left":1,"right":1}},"bands":[
              {"name":"d","kind":"detail","height":5,"elements":[
               {"name":"a","kind":"picture","picture":":/no/such.png","left":0,"top":0,"width":1,"height":1}]}]})json" },
        { "colour out of range",
            R"json({"name":"x","page":{"margins":{"top":1,"bottom":1,"left":1,"right":1}},"bands":[
              {"name":"d","kind":"detail","height":5,"elements":[
               {"name":"a","kind":"shape","brush":[0,0,256],"left":0,"top":0,"width":1,"height":1}]}]})json" },
        { "band without kind",
            R"json({"name":"x","page":{"margins":{"top":1,"bottom":1,"left":1,"right":1}},"bands":[
              {"name":"d","height":5}]})json" },
        { "two detail bands",
            R"json({"name":"x","page":{"margins":{"top":1,"bottom":1,"left":1,"right":1}},"bands":[
              {"name":"d","kind":"detail","height":5},{"name":"e","kind":"detail","height":5}]})json" },
        { "margin missing",
            R"json({"name":"x","page":{"margins":{"top":1,"bottom":1,"left":1}},"bands":[]})json" },
        { "unknown pane setting",
            R"json({"name":"x","page":{"margins":{"top":1,"bottom":1,"left":1,"right":1}},
              "preview":{"thumbnails":"visible"},"bands":[]})json" },
        { "search setting not a flag",
            R"json({"name":"x","page":{"margins":{"top":1,"bottom":1,"left":1,"right":1}},
              "preview":{"textSearch":"yes"},"bands":[]})json" },
    };
    for (const BadLayout &c : cases) {
        Report report;
        try {
            ReportLayout::LoadFromData(report, c.json, QStringLiteral("bad.json"));
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const EReportError &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("bad.json"))) << c.name;
        }
    }
}

} // namespace

namespace {

TEST(ReportPageSetupTest, MarginsInInchesIgnoreNegativeValues)
{
    struct Case
    {
        const char *name;
        double top, bottom, left, right; // inches given to the setters
        double topMm, bottomMm, leftMm, rightMm;
    };
    // The set-up starts from the layout's margins: 1.778, 15.24, 6.35, 6.35 mm.
    const Case cases[] = {
        { "all set", 0.17, 0.17, 0.1, 0.17, 4.318, 4.318, 2.54, 4.318 },
        { "negative bottom and right kept", 0.17, -0.07, 0.1, -0.3, 4.318, 15.24, 2.54, 6.35 },
        { "zero is a margin", 0, 0, 0, 0, 0, 0, 0, 0 },
    };
    for (const Case &c : cases) {
        ReportPageSetup setup;
        // Top and bottom are set by hand; left and right keep the set-up's own starting values.
        setup.MarginTopMm = 1.778;
        setup.MarginBottomMm = 15.24;
        setup.SetMarginTop(c.top);
        setup.SetMarginBottom(c.bottom);
        setup.SetMarginLeft(c.left);
        setup.SetMarginRight(c.right);
        EXPECT_NEAR(setup.MarginTopMm, c.topMm, 1e-9) << c.name;
        EXPECT_NEAR(setup.MarginBottomMm, c.bottomMm, 1e-9) << c.name;
        EXPECT_NEAR(setup.MarginLeftMm, c.leftMm, 1e-9) << c.name;
        EXPECT_NEAR(setup.MarginRightMm, c.rightMm, 1e-9) << c.name;
    }
}

// Landscape swaps Letter's 215.9 × 279.4 mm. The printable width is 279.4 − 10 − 6.35 = 263.05 and
// the height is 215.9 − 5 − 6.35 = 204.55, with right and bottom at the set-up's 6.35. PageLayout
// reports the same orientation and Letter.
TEST(ReportPageSetupTest, LandscapeTurnsTheSheetAndThePrintableArea)
{
    ReportPageSetup setup;
    setup.PageOrientation = ReportPageSetup::Landscape;
    setup.MarginLeftMm = 10;
    setup.MarginTopMm = 5;
    EXPECT_EQ(setup.PageSizeMm(), QSizeF(279.4, 215.9));
    const QRectF area = setup.PrintableRectMm();
    EXPECT_NEAR(area.width(), 279.4 - 10 - 6.35, 1e-9);
    EXPECT_NEAR(area.height(), 215.9 - 5 - 6.35, 1e-9);
    EXPECT_EQ(setup.PageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(setup.PageLayout().pageSize().id(), QPageSize::Letter);
}

} // namespace
