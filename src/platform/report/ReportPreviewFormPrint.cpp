// The preview's printing: the printer and the print dialog it offers, and
// the guard its jobs and handlers run under.

#include "platform/app/Application.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPreviewForm.h"
#include "platform/report/ReportPrintRequest.h"

#include <QDir>
#include <QLineEdit>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QStandardPaths>
#include <optional>

namespace {

// The page list the user typed in `dialog`, when its "Pages" choice is
// taken. Qt's dialog accepts any text there: a list it cannot read ("abc",
// "0", "3-1", "2,,4", an empty field) reaches the printer as all pages, a
// page beyond the report as it is, so the list is read from the field
// itself, the one Qt's dialog names "pagesLineEdit". A dialog without that
// field gives the printer's page list as text.
std::optional<QString> typedPageList(const QPrintDialog &dialog)
{
    const auto *choice = dialog.findChild<QRadioButton *>(QStringLiteral("pagesRadioButton"));
    const auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("pagesLineEdit"));
    if (choice && field)
        return choice->isChecked() ? std::optional(field->text()) : std::nullopt;
    const QPrinter &printer = *dialog.printer();
    if (printer.printRange() != QPrinter::PageRange || printer.pageRanges().isEmpty())
        return std::nullopt;
    return printer.pageRanges().toString();
}

} // namespace

void ReportPreviewForm::PreparePrinter(QPrinter &printer) const
{
    // A new QPrinter stands for the default printer when there is one.
    if (QPrinterInfo::defaultPrinter().isNull() || printer.outputFormat() == QPrinter::PdfFormat) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(SuggestedPdfPath(
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath()));
    }
    printer.setDocName(windowTitle());
    printer.setPageLayout(m_report.PrinterSetup.PageLayout());
    printer.setPrintRange(QPrinter::AllPages);
}

void ReportPreviewForm::PrepareDialog(QPrintDialog &dialog) const
{
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
        | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintCurrentPage
        | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(1, std::max(1, m_report.PageCount()));
    dialog.setFromTo(1, std::max(1, m_report.PageCount()));
    dialog.setWindowTitle(tr("Print"));
    // With a printer chosen, the file field still holds the suggested PDF
    // file for when the user picks printing to a file; the field is the one
    // Qt's dialog names "filename".
    if (dialog.printer()->outputFormat() == QPrinter::NativeFormat) {
        if (auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
            file->setText(SuggestedPdfPath(
                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                QDir::homePath()));
    }
}

void ReportPreviewForm::PrintFromDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer);
    QPrintDialog dialog(&printer, this);
    PrepareDialog(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A list that names a page the report lacks, or cannot be read, prints
    // nothing: the user is told which pages there are and is back here.
    if (const std::optional<QString> typed = typedPageList(dialog)) {
        const ReportPageList list = ReadPageList(*typed, m_report.PageCount());
        if (!list.Refusal.isEmpty()) {
            Application::handleException(EReportError(list.Refusal));
            return;
        }
        QPageRanges ranges;
        for (const auto &[first, last] : list.Ranges)
            ranges.addRange(first, last);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setPageRanges(ranges);
    }
    const int current = CurrentPage();
    if (!RunGuarded([&] { m_report.PrintToPrinter(printer, current); }))
        m_skipActivation = true;
}

bool ReportPreviewForm::RunGuarded(const std::function<void()> &job)
{
    return m_guard.Run(job);
}
