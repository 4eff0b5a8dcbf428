// The preview's printing: the printer and the print dialog it offers, and
// the guard its jobs and handlers run under.

#include "platform/report/Report.h"
#include "platform/report/ReportPreviewForm.h"
#include "platform/report/ReportPrintRequest.h"

#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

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
    const int current = CurrentPage();
    if (!RunGuarded([&] { m_report.PrintToPrinter(printer, current); }))
        m_skipActivation = true;
}

bool ReportPreviewForm::RunGuarded(const std::function<void()> &job)
{
    return m_guard.Run(job);
}
