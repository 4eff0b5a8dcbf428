/*
 * Runs a report in one of two ways. Any DeviceType other than "Screen" prints to a high-resolution
 * printer inside a job guard. "Screen" opens a modal preview form on the stack and waits in it.
 * Either way, the result and the message come from the guard or the form.
 */
#include "platform/report/ReportPreview.h"

#include "platform/report/Report.h"
#include "platform/report/ReportJobGuard.h"
#include "platform/report/ReportPreviewForm.h"

#include <QApplication>
#include <QPrinter>

ReportPreview::ReportPreview(Report &report)
    : m_report(report)
{
}

bool ReportPreview::Print()
{
    m_lastError.clear();
    // The comparison ignores case: "screen" also opens the preview.
    if (m_report.DeviceType.compare(QLatin1String("Screen"), Qt::CaseInsensitive) != 0) {
        ReportJobGuard guard;
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(m_report.DocumentName);
        guard.Run([&] { m_report.PrintToPrinter(printer); });
        m_lastError = guard.LastError();
        return !guard.Failed();
    }

    ReportPreviewForm form(m_report, QApplication::activeWindow());
    m_form = &form;
    // Clears m_form when Print leaves this scope, even by an exception, so PreviewForm() never
    // returns the destroyed stack form.
    struct Forget
    {
        ReportPreviewForm *&form;
        ~Forget() { form = nullptr; }
    } forget { m_form };
    // The handler runs through the form's guard, so its failure is recorded as the form's job
    // error rather than thrown out of the event loop.
    QObject::connect(&form, &ReportPreviewForm::CloseRequested, &form, [this, &form] {
        if (OnPreviewFormClose)
            form.RunGuarded(OnPreviewFormClose);
    });
    form.ApplySettings();
    if (OnPreviewFormCreate)
        OnPreviewFormCreate();
    form.exec();
    m_lastError = form.LastError();
    return !form.JobFailed();
}
