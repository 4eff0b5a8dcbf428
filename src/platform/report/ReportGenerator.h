#pragma once

#include <memory>

class Report;
class ReportBand;
class ReportPages;
struct GeneratorState;

// The layout pass of a print job: raises the report's and the bands' events,
// reads the pipelines and places bands on pages (title first with a page
// break after it, header on every page but the title's, detail rows while
// they fit above the footer, footer at the foot of every page).
class ReportGenerator
{
public:
    // `absolutePageNo` is the report's page number, kept up to date while
    // the pages are laid out.
    ReportGenerator(Report &report, int &absolutePageNo);
    ~ReportGenerator();

    // Runs the job's events and returns the pages. Throws what a handler
    // throws.
    std::unique_ptr<ReportPages> run();

private:
    void newPage(bool titlePage);
    void finishPage();
    void printBand(ReportBand &band, double topMm);

    Report &m_report;
    int &m_absolutePageNo;
    std::unique_ptr<ReportPages> m_pages;
    std::unique_ptr<GeneratorState> m_state;
    int m_record = 0;
    double m_leftMm = 0;
};
