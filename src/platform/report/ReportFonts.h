#pragma once

#include <QFont>
#include <QString>

class QTextDocument;

// Makes the report fonts known by file, so a PDF embeds them: Tahoma (Wine's
// copy) and its emboldened family (DesignFont.h), and Liberation Sans, the
// metric twin of Arial, which also stands in for the family "Arial". Safe to
// call more than once.
void RegisterReportFonts();

// The font a layout's font is drawn with: "Arial" gives Liberation Sans, bold
// Tahoma the emboldened regular face, as on screen (DrawnFont); anything else
// is kept.
QFont ReportFont(const QFont &layoutFont);

// Points the bold Tahoma runs of a rich text (its default font included) at
// the emboldened face.
void UseReportFonts(QTextDocument &document);
