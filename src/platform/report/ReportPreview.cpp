#include "platform/report/ReportPreview.h"

#include "platform/report/Report.h"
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
    ReportPreviewForm form(m_report, QApplication::activeWindow());
    if (m_report.DeviceType.compare(QLatin1String("Screen"), Qt::CaseInsensitive) != 0) {
        // No window is shown; the form only runs the job under its guard.
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(m_report.DocumentName);
        form.RunGuarded([&] { m_report.PrintToPrinter(printer); });
        m_lastError = form.LastError();
        return !form.JobFailed();
    }

    m_form = &form;
    struct Forget
    {
        ReportPreviewForm *&form;
        ~Forget() { form = nullptr; }
    } forget { m_form };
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
