#pragma once

#include <QDialog>
#include <QMargins>
#include <QRect>

class QPrinter;
class QPrintPreviewWidget;
class QToolBar;
class QSpinBox;
class QTimer;
class Report;

// The print preview of a report: a modal window around QPrintPreviewWidget
// with a tool bar (print, zoom percentage, page width, whole page). Pages are
// shown in one continuous column. The first print job runs right after the
// window is shown; each time the window is activated again
// from another window of the program (the print dialog closing, say) the
// report runs a new print job into it.
//
// Geometry is the outer frame in screen pixels, readable and writable while
// the window exists (Left/Top/Width/Height).
class ReportPreviewForm : public QDialog
{
    Q_OBJECT

public:
    explicit ReportPreviewForm(Report &report, QWidget *parent = nullptr);
    ~ReportPreviewForm() override;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);

    // Caption and icon: QWidget::setWindowTitle and setWindowIcon.
    // Removes the minimize and the maximize buttons from the title bar.
    void RemoveMinimizeButton();
    void RemoveMaximizeButton();

    // Applies the report's preview settings (zoom, page display) at once.
    void ApplySettings();
    // The zoom now shown, in percent of the page's true size on this screen.
    int ZoomPercentage() const;

    // Opens the print dialog (printing to a file allowed, PDF by default,
    // "Report.pdf" in the user's documents folder suggested) and prints.
    void PrintFromDialog();

    // Runs a new print job into the preview.
    void Rerender();

    QPrintPreviewWidget *Viewer() const { return m_viewer; }

public slots:
    void reject() override;

signals:
    // A print job into the preview has ended (also when it failed).
    void Rendered();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void paintRequested(QPrinter *printer);
    void setOuterGeometry(const QRect &outer);
    void checkFrame();
    QMargins frameMargins() const;
    void raiseClose();
    void showZoom();

    Report &m_report;
    QPrinter *m_printer = nullptr;
    QPrintPreviewWidget *m_viewer = nullptr;
    QToolBar *m_toolBar = nullptr;
    QSpinBox *m_zoomBox = nullptr;
    bool m_jobPending = false;
    bool m_jobRan = false;
    bool m_otherWindowActive = false;
    bool m_shownOnce = false;
    bool m_skipActivation = false;
    bool m_closing = false;
    bool m_closeRaised = false;
    QRect m_requestedOuter;
    QMargins m_appliedFrame;
    QTimer *m_frameWatch = nullptr;
    int m_frameChecks = 0;
};

// Zoom arithmetic of the preview, kept apart from widgets. QPrintPreviewWidget
// holds the pages in printer dots and its view scales them by
// zoomFactor x screenDpi / printerDpi, so a zoom factor of 1 is the true size
// and the view's scale is what tells the percentage shown in any mode.
namespace PreviewZoom {
// Keeps a percentage within 25..250.
int ClampPercentage(int percent);
// The view's scale (printer dots to screen pixels) at `percent` of the true
// size, the percentage first kept within 25..250.
double FactorForPercentage(int percent, double screenDpi, double printerDpi);
// The percentage a view scale shows, rounded.
int PercentageForFactor(double factor, double screenDpi, double printerDpi);
} // namespace PreviewZoom
