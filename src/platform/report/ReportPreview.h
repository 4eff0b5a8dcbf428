#pragma once

#include <QString>
#include <functional>

class Report;
class ReportPreviewForm;

// Prints a report to the device its DeviceType names: "Screen" opens the
// modal preview window (ReportPreviewForm) and returns when it has closed;
// "Printer" prints to the default printer without a dialog. It raises the
// preview's two events around the window, which the report itself, a plain
// document, does not know of.
class ReportPreview
{
public:
    explicit ReportPreview(Report &report);
    ReportPreview(const ReportPreview &) = delete;
    ReportPreview &operator=(const ReportPreview &) = delete;

    // The preview window exists, its settings applied, not yet shown.
    std::function<void()> OnPreviewFormCreate;
    // The preview window is asked to close and still exists.
    std::function<void()> OnPreviewFormClose;

    // Prints; false when a job (or a handler) failed; never throws for that.
    bool Print();

    // The open preview window, or null.
    ReportPreviewForm *PreviewForm() const { return m_form; }
    // The message of the last failure of the last Print().
    QString LastError() const { return m_lastError; }

private:
    Report &m_report;
    ReportPreviewForm *m_form = nullptr;
    QString m_lastError;
};
