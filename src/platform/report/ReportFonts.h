#pragma once

#include <QString>

// Makes the report fonts known by file, so a PDF embeds them: Tahoma (Wine's
// copy) and Liberation Sans, the metric twin of Arial, which also stands in
// for the family "Arial". Safe to call more than once.
void RegisterReportFonts();

// The family a layout's font family is drawn with ("Arial" gives
// "Liberation Sans"; others are kept).
QString ReportFontFamily(const QString &family);
