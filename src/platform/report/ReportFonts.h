#pragma once

#include <QFont>
#include <QString>

class QTextDocument;

// Makes the report fonts known by file, so a PDF embeds them: Tahoma (Wine's
// copy) and Liberation Sans, the metric twin of Arial, which also stands in
// for the family "Arial". Safe to call more than once.
//
// Wine's Tahoma Bold is a light face with bold advances: set in it, bold text
// looks letter-spaced rather than bold. Reports therefore draw bold Tahoma
// from the regular face, emboldened by the font engine (and stroked in a
// PDF), under a family of its own whose PostScript name is "Tahoma-Bold".
void RegisterReportFonts();

// The font a layout's font is drawn with: "Arial" gives Liberation Sans, bold
// Tahoma the emboldened regular face; anything else is kept.
QFont ReportFont(const QFont &layoutFont);

// Points the bold Tahoma runs of a rich text (its default font included) at
// the emboldened face.
void UseReportFonts(QTextDocument &document);
