/*
 * Tests of the calculator's printed report and its print preview. ReportFixture builds on
 * FrameFixture: print writes the report to a PDF in its own temporary folder, and tests read pages
 * back as text. Preview tests hand whenPreviewOpens a callback that inspects or moves the form,
 * click RzBitBtn1, then check what the frame kept and wrote to the settings file. PrinterInUse
 * swaps in fixed printer measures for the margin test. ReportLocales changes the number
 * separators, the settings file's decimal separator and the C numeric locale for each case, and
 * restores all three in TearDown.
 */
#include "test_frame_support.h"

#include "platform/app/Application.h"
#include "platform/format/NumberFormat.h"
#include "platform/report/Report.h"
#include "platform/report/ReportMargins.h"
#include "platform/report/ReportOutline.h"
#include "platform/report/ReportPageView.h"
#include "platform/report/ReportPreviewForm.h"
#include "platform/report/ReportThumbnails.h"
#include "platform/settings/ScreenFit.h"

#include "support/PdfText.h"
#include "support/PreviewCloser.h"
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <clocale>
#include <string>

namespace {

// The calculator frame printing its report into PDF files of a temporary
// folder. PENWICK_REPORT_OUT names a folder that keeps a copy of each file,
// for a look at the pages.
class ReportFixture : public FrameFixture
{
protected:
    // When PENWICK_REPORT_OUT is set, an older copy there is removed first, because QFile::copy
    // will not overwrite an existing file.
    QString print(const QString &name)
    {
        const QString path = out.filePath(name);
        frame->Report1->PrintToFile(path);
        const QString keep = qEnvironmentVariable("PENWICK_REPORT_OUT");
        if (!keep.isEmpty()) {
            QFile::remove(keep + QLatin1Char('/') + name);
            QFile::copy(path, keep + QLatin1Char('/') + name);
        }
        return path;
    }

    // Clicks each radio button of the extra-money group whose caption equals item; with no match,
    // nothing is clicked.
    void selectExtraMoney(const QString &item)
    {
        const auto buttons = frame->rgpExtraMoney->findChildren<QRadioButton *>();
        for (QRadioButton *button : buttons) {
            if (button->text() == item)
                button->click();
        }
    }

    QTemporaryDir out;
};

TEST_F(ReportFixture, TitlePageThenSchedulePagesWithHeaderAndFooter)
{
    create();
    const QString pdf = print(QStringLiteral("default.pdf"));
    const int pages = PdfText::pageCount(pdf);
    // 1 title page, then the months at about 45 rows a page.
    ASSERT_GE(pages, 3);
    // 612 x 792 points is 8.5 x 11 inches at 72 points to the inch.
    EXPECT_EQ(
        PdfText::info(pdf, QStringLiteral("Page size")), QStringLiteral("612 x 792 pts (letter)"));

    // Tahoma and Arial's metric twin travel with the file.
    const QString fonts = PdfText::embeddedFonts(pdf).join(QLatin1Char(' '));
    EXPECT_TRUE(fonts.contains(QStringLiteral("Tahoma"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSans"))) << fonts.toStdString();

    // The short-format date appears in the schedule-page footers, so its absence marks the title
    // page as footer-free.
    const QString today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    const QString copyright = QStringLiteral("\u00A9 Penwick Learning. All rights reserved.");
    const QString first = PdfText::page(pdf, 1);
    EXPECT_TRUE(
        first.startsWith(QStringLiteral("Minimum Payment Calculator Balance Interest Breakdown")))
        << first.toStdString();
    EXPECT_TRUE(first.endsWith(copyright)) << first.toStdString();
    EXPECT_EQ(first.count(copyright), 1) << "the title band's own copyright never prints";
    EXPECT_FALSE(first.contains(today));
    for (const char *text : { "Supplied Values", "Summary Details", "Balance: 2,100.00",
             "Number of Payments:", "Length of Payoff Time:" })
        EXPECT_TRUE(first.contains(QLatin1String(text))) << text;

    const QString second = PdfText::page(pdf, 2);
    // The first row traced: interest is 2,100 x 17.9% / 12 = 31.325, shown as 31.33. The principal
    // is 53.00 - 31.33 = 21.67, and the new balance 2,100 - 21.67 = 2,078.33, which opens row 2.
    EXPECT_TRUE(second.startsWith(QStringLiteral(
        "Minimum Payment Calculator Pmt Balance Payment Interest Principal New Balance "
        "1 2,100.00 53.00 31.33 21.67 2,078.33 2 2,078.33")))
        << second.toStdString();
    EXPECT_TRUE(second.endsWith(today + QLatin1Char(' ') + copyright + QStringLiteral(" 2")))
        << second.toStdString();
    const QString last = PdfText::page(pdf, pages);
    EXPECT_TRUE(last.endsWith(copyright + QLatin1Char(' ') + QString::number(pages)))
        << last.toStdString();
    // The last row's new balance of 0.00 must print somewhere on the final page.
    EXPECT_TRUE(last.contains(QStringLiteral(" 0.00 ")) || last.contains(QStringLiteral("0.00 ")));
}

TEST_F(ReportFixture, ZeroBalancePrintsOneBlankPage)
{
    create();
    // A zero balance leaves the schedule without rows. The report is then a single page with no
    // text, not even the title page.
    frame->edtBalance->SetValue(0);
    ASSERT_EQ(rows(), 0);
    const QString pdf = print(QStringLiteral("zero.pdf"));
    EXPECT_EQ(PdfText::pageCount(pdf), 1);
    EXPECT_EQ(PdfText::page(pdf, 1), QString());
}

// name labels the generated test, and constantText is what the report prints for the
// constant-payment checkbox.
struct SuppliedCase
{
    const char *name;
    bool constant;
    const char *constantText;
};

class ReportSuppliedValues : public ReportFixture,
                             public ::testing::WithParamInterface<SuppliedCase>
{
};

TEST_P(ReportSuppliedValues, PrintWithTheirFormats)
{
    const SuppliedCase &c = GetParam();
    create();
    frame->edtAPR->SetValue(17.9);
    frame->edtMinPmtPct->SetValue(2.5);
    selectExtraMoney(QStringLiteral("25"));
    frame->cbxConstantPayment->setChecked(c.constant);
    const QString page = PdfText::page(print(QStringLiteral("supplied.pdf")), 1);
    // Each supplied value keeps its own format: APR with two decimals, the percent with one, extra
    // money 25 as 25.00. The summary values must equal the on-screen labels.
    const QString expected = QStringLiteral("Balance: 2,100.00 Annual Percentage Rate: 17.90 "
                                            "Minimum Payment Percent: 2.5 Extra Money Each Month: "
                                            "25.00 Constant Payment: %1 Summary Details Minimum "
                                            "Payment: %2 Total Interest Paid: %3")
                                 .arg(QLatin1String(c.constantText), frame->txtMinPmtValue->text(),
                                     frame->txtTotalFinanceChargeValue->text());
    EXPECT_TRUE(page.contains(expected)) << page.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Calculator, ReportSuppliedValues,
    ::testing::Values(SuppliedCase { "ConstantPayment", true, "Yes" },
        SuppliedCase { "PercentagePayment", false, "No" }),
    CaseName());

TEST_F(ReportFixture, TitleBandPreparationSetsTwoSlicesEveryTime)
{
    create();
    // Generating twice checks that preparing the title band replaces the pie's points instead of
    // adding to them. There are still two slices: Balance at 2,100, and Interest equal to the
    // screen's total interest.
    frame->Report1->Generate();
    frame->Report1->Generate();
    const auto &points
        = frame->Report1->Element(QStringLiteral("ppDPTeeChart1"))->Chart.Series1.Points;
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].Label, QStringLiteral("Balance"));
    EXPECT_DOUBLE_EQ(points[0].Value, 2100.0);
    EXPECT_EQ(points[1].Label, QStringLiteral("Interest"));
    EXPECT_EQ(FormatNumber(points[1].Value, 2), frame->txtTotalFinanceChargeValue->text());
    EXPECT_FALSE(frame->Report1->Element(QStringLiteral("pplblTitleCopyright"))->Visible);
}

TEST_F(ReportFixture, PreviewOpensAtStoredGeometryAndStoresWhereItWasLeft)
{
    writeSettings(
        { "lblPPHeight.Tag=600", "lblPPLeft.Tag=40", "lblPPTop.Tag=30", "lblPPWidth.Tag=700" });
    create();
    QRect opened;
    QString caption;
    bool minMax = true;
    bool pageWidth = false;
    // Records how the preview opened, then moves and resizes it, so the test can see whether the
    // new place is stored.
    whenPreviewOpens([&](ReportPreviewForm &form) {
        opened = QRect(form.Left(), form.Top(), form.Width(), form.Height());
        pageWidth = form.PageView()->Mode() == ReportPageView::FitWidth;
        caption = form.windowTitle();
        minMax = form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
        form.SetLeft(120);
        form.SetTop(90);
        form.SetWidth(650);
        form.SetHeight(550);
    });
    // Each print job reloads the settings, and that reload must not raise Calculated.
    const int runsBefore = runs;
    frame->RzBitBtn1->click();
    EXPECT_EQ(runs, runsBefore) << "reloading the settings at each job recalculates nothing";
    EXPECT_EQ(frame->focusWidget(), frame->txtBalance);
    EXPECT_EQ(opened, QRect(40, 30, 700, 600));
    EXPECT_EQ(caption, QStringLiteral("Minimum Payment Calculator"));
    EXPECT_FALSE(minMax);
    EXPECT_TRUE(pageWidth) << "fitted to the page width, pages in one continuous column";
    // The grid's data set must have its controls enabled again once the job ends.
    EXPECT_FALSE(frame->ClientDataSet1->ControlsDisabled());
    EXPECT_EQ(QRect(frame->PrintPreviewLeft, frame->PrintPreviewTop, frame->PrintPreviewWidth,
                  frame->PrintPreviewHeight),
        QRect(120, 90, 650, 550));
    // The moved geometry is kept on the frame and also written back to the settings file under the
    // same keys.
    const QByteArray file = dir.read();
    for (const char *line :
        { "lblPPHeight.Tag=550", "lblPPLeft.Tag=120", "lblPPTop.Tag=90", "lblPPWidth.Tag=650" })
        EXPECT_TRUE(file.contains(line)) << line;
}

// Stands in for the printer in use while it exists.
class PrinterInUse
{
public:
    // Installs a measuring function that ignores the page setup and returns the given measures.
    // The previous function is kept for the destructor to restore, so each loop pass below cleans
    // up before the next installs its own.
    explicit PrinterInUse(const PrinterMeasures &printer)
        : m_replaced(SetPrinterMeasuring([printer](const ReportPageSetup &) { return printer; }))
    {
    }
    ~PrinterInUse() { SetPrinterMeasuring(m_replaced); }

private:
    PrinterMeasuring m_replaced;
};

// Each preview fits the margins to the printer in use. On A4 paper, taller
// than the Letter sheet the rule assumes, the bottom margin comes out
// negative: the report keeps the one it had, the layout's 0.6 inch at first,
// later the one an earlier preview set.
TEST_F(ReportFixture, EveryPreviewFitsTheMarginsToThePrinterAndKeepsOneThatComesOutNegative)
{
    // 600 dots per inch, the printable area 100 dots in from each edge of
    // the paper: Letter is 5100 x 6600 dots, A4 4961 x 7016.
    constexpr PrinterMeasures letter { 600, 600, 4900, 6400, 100, 100 };
    constexpr PrinterMeasures a4 { 600, 600, 4761, 6816, 100, 100 };
    // Against the 6,600-dot Letter height, 100 + 6,816 overshoots by 316 dots, so the bottom is
    // negative. The right margin is 5,100 - 100 - 4,761 = 239 dots, about 0.4 inch.
    ASSERT_LT(MarginsFromPrinter(a4).Bottom, 0);
    struct Press
    {
        const char *name;
        PrinterMeasures printer;
        double top, bottom, left, right; // inches
    };
    // The presses run in order on one frame, so each preview starts from the margins the previous
    // one left.
    const Press presses[] = {
        { "A4 first: the layout's bottom margin stays", a4, 0.17, 0.6, 0.17, 0.4 },
        { "Letter", letter, 0.17, 0.17, 0.17, 0.17 },
        { "A4 again: the bottom margin Letter gave stays", a4, 0.17, 0.17, 0.17, 0.4 },
    };
    create();
    for (const Press &press : presses) {
        SCOPED_TRACE(press.name);
        const PrinterInUse printer(press.printer);
        whenPreviewOpens();
        frame->RzBitBtn1->click();
        const ReportPageSetup &setup = frame->Report1->PrinterSetup;
        // Single precision on the way in.
        EXPECT_NEAR(setup.MarginTop(), press.top, 1e-6);
        EXPECT_NEAR(setup.MarginBottom(), press.bottom, 1e-6);
        EXPECT_NEAR(setup.MarginLeft(), press.left, 1e-6);
        EXPECT_NEAR(setup.MarginRight(), press.right, 1e-6);
    }
}

TEST_F(ReportFixture, EveryJobPutsThePreviewBackToTheStoredPlaceFittedIntoTheScreen)
{
    create();
    QRect afterJob;
    QRect available;
    // Moves the form, then Rerender runs another job. That job sets the form back to the stored
    // place, 10, 10, 914 x 800 with no settings written, fitted into the screen.
    whenPreviewOpens([&](ReportPreviewForm &form) {
        available = form.screen()->availableGeometry();
        form.SetLeft(300);
        form.SetHeight(500);
        form.Rerender();
        afterJob = QRect(form.Left(), form.Top(), form.Width(), form.Height());
    });
    frame->RzBitBtn1->click();
    EXPECT_EQ(afterJob, ScreenFit::FitInside(QRect(10, 10, 914, 800), available));
}

TEST_F(ReportFixture, ThePlaceTheUserLeftIsStoredNotTheFittedOne)
{
    // Larger than any screen the tests run on: the preview opens fitted.
    writeSettings(
        { "lblPPHeight.Tag=4000", "lblPPLeft.Tag=-50", "lblPPTop.Tag=20", "lblPPWidth.Tag=5000" });
    create();
    QRect opened;
    QRect available;
    whenPreviewOpens([&](ReportPreviewForm &form) {
        available = form.screen()->availableGeometry();
        opened = QRect(form.Left(), form.Top(), form.Width(), form.Height());
    });
    frame->RzBitBtn1->click();
    // The stored -50, 20, 5000 x 4000 cannot fit on screen, so the preview opens at the fitted
    // rectangle.
    EXPECT_EQ(opened, ScreenFit::FitInside(QRect(-50, 20, 5000, 4000), available));
    EXPECT_TRUE(available.contains(opened));
    // The preview was never moved, so the stored place stays as read rather than becoming the
    // fitted rectangle.
    EXPECT_EQ(QRect(frame->PrintPreviewLeft, frame->PrintPreviewTop, frame->PrintPreviewWidth,
                  frame->PrintPreviewHeight),
        QRect(-50, 20, 5000, 4000))
        << "closed where it was put: the stored place stays";

    // The second job shifts the fitted form 5 right and narrows it by 40. Only that user move
    // replaces the stored place; top and height come from the fitted rectangle.
    whenPreviewOpens([&](ReportPreviewForm &form) {
        form.SetLeft(opened.left() + 5);
        form.SetWidth(opened.width() - 40);
    });
    frame->RzBitBtn1->click();
    EXPECT_EQ(QRect(frame->PrintPreviewLeft, frame->PrintPreviewTop, frame->PrintPreviewWidth,
                  frame->PrintPreviewHeight),
        QRect(opened.left() + 5, opened.top(), opened.width() - 40, opened.height()))
        << "moved by the user: where it was left";
}

TEST_F(ReportFixture, FailedPrintLeavesTheGridFollowingItsData)
{
    create();
    QStringList errors;
    Application::setErrorSink(
        [&errors](const QString &, const QString &message) { errors << message; });
    // A layout without a legend swatch fails the title band's preparation.
    auto &elements = frame->Report1->Band(QStringLiteral("ppTitleBand2"))->Elements;
    // ppShape4 must exist in the band, because erase needs an element that find_if actually found.
    elements.erase(std::find_if(elements.begin(), elements.end(),
        [](const ReportElement &e) { return e.Name == QLatin1String("ppShape4"); }));
    // Disabled before the job, so the test shows that even the failing path enables them again.
    frame->ClientDataSet1->DisableControls();
    whenPreviewOpens([](ReportPreviewForm &) {});
    frame->RzBitBtn1->click();
    // Cleared before the assertions, because the sink holds a reference to the local errors list.
    Application::setErrorSink({});
    EXPECT_FALSE(frame->ClientDataSet1->ControlsDisabled());
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors.first().contains(QStringLiteral("ppShape4")))
        << errors.first().toStdString();
}

TEST_F(ReportFixture, SearchFindsTheScheduleTextsOnTheirPages)
{
    create();
    int pageOf2078 = 0;
    size_t matches2078 = 0;
    int strongPage = -1;
    std::vector<int> principalPages;
    int pages = 0;
    whenPreviewOpens([&](ReportPreviewForm &form) {
        pages = frame->Report1->PageCount();
        form.Find(QStringLiteral("2,078.33"));
        pageOf2078 = form.CurrentPage();
        matches2078 = form.Search().Matches().size();
        // Match pages are zero-based: index 1 is the second printed page, the first schedule page,
        // while CurrentPage counts from 1.
        strongPage = form.Search().Matches()[size_t(form.Search().Current())].Page;
        form.Find(QStringLiteral("principal"));
        for (const ReportMatch &match : form.Search().Matches())
            principalPages.push_back(match.Page + 1);
    });
    frame->RzBitBtn1->click();
    // Row 1's new balance and row 2's balance, both on the first schedule page.
    EXPECT_EQ(pageOf2078, 2);
    EXPECT_EQ(matches2078, 2u);
    EXPECT_EQ(strongPage, 1);
    std::vector<int> everySchedulePage;
    // A lowercase search matches the "Principal" column title, so the search ignores case. The
    // expected list has one hit per schedule page and none on the title page.
    for (int page = 2; page <= pages; ++page)
        everySchedulePage.push_back(page);
    EXPECT_EQ(principalPages, everySchedulePage) << "one column title a schedule page";
}

TEST_F(ReportFixture, ThumbnailsAndOutlineListEveryPageHiddenAtFirst)
{
    create();
    int pages = 0;
    int thumbnails = 0;
    int outline = 0;
    bool hidden = false;
    whenPreviewOpens([&](ReportPreviewForm &form) {
        pages = frame->Report1->PageCount();
        // Each panel holds one entry per generated page, checked while the preview is open.
        thumbnails = form.Thumbnails()->EntryCount();
        outline = form.Outline()->EntryCount();
        hidden = form.Thumbnails()->isHidden() && form.Outline()->isHidden();
    });
    frame->RzBitBtn1->click();
    EXPECT_GE(pages, 3);
    EXPECT_EQ(thumbnails, pages);
    EXPECT_EQ(outline, pages);
    EXPECT_TRUE(hidden);
}

// The report's supplied values, summary and pie under the number formats of
// several locales: what prints is what the screen shows.
struct LocaleCase
{
    // name labels the generated case. thousands and decimal are the separators set for it.
    const char *name;
    const char16_t *thousands;
    const char16_t *decimal;
};

class ReportLocales : public ReportFixture, public ::testing::WithParamInterface<LocaleCase>
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, then the current separators and C locale are saved before any
        // change.
        ReportFixture::SetUp();
        saved = CurrentNumberSeparators();
        savedIniSeparator = IniFile::DecimalSeparator();
        // Copied into a std::string, because the pointer setlocale returns can be overwritten by
        // the next setlocale call.
        savedCLocale = std::setlocale(LC_NUMERIC, nullptr);
        const QString decimal = QString::fromUtf16(GetParam().decimal);
        SetNumberSeparators({ QString::fromUtf16(GetParam().thousands), decimal });
        IniFile::SetDecimalSeparator(decimal[0]);
        // The C library follows the user's locale too, where it is generated.
        if (decimal == QLatin1String(","))
            std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    void TearDown() override
    {
        // The base TearDown destroys the frame before the global separators and locale are
        // restored.
        ReportFixture::TearDown();
        SetNumberSeparators(saved);
        IniFile::SetDecimalSeparator(savedIniSeparator);
        std::setlocale(LC_NUMERIC, savedCLocale.c_str());
    }
    NumberSeparators saved;
    QChar savedIniSeparator;
    std::string savedCLocale;
};

TEST_P(ReportLocales, ReportValuesEqualTheScreens)
{
    create();
    // A first payment above 1,000 and totals in the thousands.
    frame->edtBalance->SetValue(50000);
    frame->edtMinPmtPct->SetValue(2.5);
    // As the Print button does: the job reloads the settings it saved.
    frame->RzPropertyStore1.Save();
    frame->Report1->Generate();
    // After the save and reload, balance and APR must come back unchanged under the active
    // separators.
    EXPECT_EQ(double(frame->edtBalance->Value()), 50000.0);
    EXPECT_EQ(double(frame->edtAPR->Value()), 17.9);
    const QStringList texts = frame->Report1->TextsOnPage(0);
    const QString sep = QString::fromUtf16(GetParam().thousands);
    const QString dec = QString::fromUtf16(GetParam().decimal);
    for (QLabel *label : { frame->txtMinPmtValue, frame->txtTotalFinanceChargeValue,
             frame->txtTotalMoneyPaidValue, frame->txtNumberofPaymentsValue }) {
        ASSERT_FALSE(label->text().isEmpty());
        EXPECT_TRUE(texts.contains(label->text()))
            << label->objectName().toStdString() << " " << label->text().toStdString() << " in "
            << texts.join(QLatin1Char('|')).toStdString();
    }
    // 2.5% of 50,000 is 1,250, so the minimum payment needs a thousands separator; "1.250,00"
    // under de_DE, for instance.
    EXPECT_TRUE(frame->txtMinPmtValue->text().contains(sep)) << "the case needs thousands";
    // The balance prints as 50, separator, 000, decimal mark, 00, as in "50.000,00" for de_DE.
    EXPECT_TRUE(texts.contains(
        QStringLiteral("50") + sep + QStringLiteral("000") + dec + QStringLiteral("00")))
        << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("2") + dec + QStringLiteral("5")));
    const auto &points
        = frame->Report1->Element(QStringLiteral("ppDPTeeChart1"))->Chart.Series1.Points;
    ASSERT_EQ(points.size(), 2u);
    // The pie's interest slice, formatted with the active separators, matches the on-screen total.
    EXPECT_EQ(FormatNumber(points[1].Value, 2), frame->txtTotalFinanceChargeValue->text());
}

INSTANTIATE_TEST_SUITE_P(Calculator, ReportLocales,
    ::testing::Values(LocaleCase { "C", u",", u"." }, LocaleCase { "en_US", u",", u"." },
        LocaleCase { "de_DE", u".", u"," },
        // French groups thousands with a narrow no-break space.
        LocaleCase { "fr_FR", u"\u202F", u"," }),
    CaseName());

} // namespace
