#pragma once

#include "platform/report/ReportTextRun.h"

#include <QRectF>
#include <QString>
#include <vector>

class Report;

// A found text: its page (0-based) and its box in millimetres on the page.
struct ReportMatch
{
    int Page = 0;
    QRectF BoxMm;
};

// Text search through the pages of a report's last job, free of widgets.
// The texts come from the report's own elements (Report::TextRuns), read
// once per job; a match lies within one text. Matching ignores case, and a
// space matches any space character.
class ReportTextSearch
{
public:
    // Forgets the texts read, for a new job.
    void Invalidate();
    // Finds every place of `text` in `report`; an empty text finds nothing.
    // No match is current afterwards.
    void Find(const Report &report, const QString &text);

    const std::vector<ReportMatch> &Matches() const { return m_matches; }
    // The current match, -1 for none.
    int Current() const { return m_current; }
    // The first match on page `page` or after it, wrapping to the start;
    // makes it current. -1 without matches.
    int StartAt(int page);
    // The match after (before) the current one, wrapping round; without a
    // current match, the first (last). -1 without matches.
    int Next();
    int Previous();
    // Makes match `index` current; -1 or an index beyond the matches: none.
    void SetCurrent(int index);

private:
    std::vector<std::vector<ReportTextRun>> m_runs;
    std::vector<ReportMatch> m_matches;
    int m_current = -1;
};
