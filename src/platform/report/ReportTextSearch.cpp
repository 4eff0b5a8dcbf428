#include "platform/report/ReportTextSearch.h"

#include "platform/report/Report.h"

namespace {

// Every space character (space, no-break space, narrow no-break space, thin
// space ...) as a plain space, so the space a user types matches a number's
// group separator in any locale. One UTF-16 unit each way: positions in the
// folded text are positions in the text.
QString foldSpaces(QString text)
{
    for (QChar &c : text) {
        if (c.category() == QChar::Separator_Space)
            c = QLatin1Char(' ');
    }
    return text;
}

} // namespace

void ReportTextSearch::Invalidate()
{
    m_runs.clear();
    m_matches.clear();
    m_current = -1;
}

void ReportTextSearch::Find(const Report &report, const QString &text)
{
    m_matches.clear();
    m_current = -1;
    if (text.isEmpty())
        return;
    if (int(m_runs.size()) != report.PageCount()) {
        m_runs.clear();
        for (int page = 0; page < report.PageCount(); ++page) {
            m_runs.push_back(report.TextRuns(page));
            for (ReportTextRun &run : m_runs.back())
                run.Text = foldSpaces(std::move(run.Text));
        }
    }
    const QString needle = foldSpaces(text);
    for (int page = 0; page < int(m_runs.size()); ++page) {
        for (const ReportTextRun &run : m_runs[page]) {
            for (qsizetype at = run.Text.indexOf(needle, 0, Qt::CaseInsensitive); at >= 0;
                 at = run.Text.indexOf(needle, at + needle.size(), Qt::CaseInsensitive))
                m_matches.push_back({ page, run.RangeMm(int(at), int(needle.size())) });
        }
    }
}

int ReportTextSearch::StartAt(int page)
{
    m_current = -1;
    for (int i = 0; i < int(m_matches.size()); ++i) {
        if (m_matches[i].Page >= page) {
            m_current = i;
            return m_current;
        }
    }
    m_current = m_matches.empty() ? -1 : 0;
    return m_current;
}

int ReportTextSearch::Next()
{
    if (m_matches.empty())
        return m_current = -1;
    m_current = m_current < 0 ? 0 : (m_current + 1) % int(m_matches.size());
    return m_current;
}

int ReportTextSearch::Previous()
{
    if (m_matches.empty())
        return m_current = -1;
    const int n = int(m_matches.size());
    m_current = m_current < 0 ? n - 1 : (m_current + n - 1) % n;
    return m_current;
}

void ReportTextSearch::SetCurrent(int index)
{
    m_current = index >= 0 && index < int(m_matches.size()) ? index : -1;
}
