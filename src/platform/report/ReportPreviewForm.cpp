#include "platform/report/ReportPreviewForm.h"

#include "platform/report/Report.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

namespace PreviewZoom {

int ClampPercentage(int percent)
{
    return std::clamp(percent, 25, 250);
}

double FactorForPercentage(int percent, double screenDpi, double printerDpi)
{
    return ClampPercentage(percent) / 100.0 * screenDpi / printerDpi;
}

int PercentageForFactor(double factor, double screenDpi, double printerDpi)
{
    return int(std::lround(factor * printerDpi / screenDpi * 100.0));
}

} // namespace PreviewZoom

ReportPreviewForm::ReportPreviewForm(Report &report, QWidget *parent)
    : QDialog(parent)
    , m_report(report)
{
    setModal(true);
    setWindowTitle(report.DocumentName);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setSizeGripEnabled(true);
    resize(914, 800);

    m_printer = new QPrinter(QPrinter::HighResolution);
    m_printer->setFullPage(true);
    m_printer->setPageLayout(report.PrinterSetup.PageLayout());
    m_printer->setDocName(report.DocumentName);

    m_toolBar = new QToolBar(this);
    m_viewer = new QPrintPreviewWidget(m_printer, this);
    m_viewer->setViewMode(QPrintPreviewWidget::SinglePageView);
    connect(m_viewer, &QPrintPreviewWidget::paintRequested, this,
        [this](QPrinter *printer) { paintRequested(printer); });

    QAction *print = m_toolBar->addAction(tr("Print..."));
    print->setObjectName(QStringLiteral("actPrint"));
    connect(print, &QAction::triggered, this, [this] { PrintFromDialog(); });
    m_toolBar->addSeparator();
    QAction *pageWidth = m_toolBar->addAction(tr("Page Width"));
    pageWidth->setObjectName(QStringLiteral("actPageWidth"));
    connect(pageWidth, &QAction::triggered, this, [this] {
        m_report.PreviewFormSettings.Zoom = ReportPreviewSettings::zsPageWidth;
        ApplySettings();
    });
    QAction *wholePage = m_toolBar->addAction(tr("Whole Page"));
    wholePage->setObjectName(QStringLiteral("actWholePage"));
    connect(wholePage, &QAction::triggered, this, [this] {
        m_report.PreviewFormSettings.Zoom = ReportPreviewSettings::zsWholePage;
        ApplySettings();
    });
    m_zoomBox = new QSpinBox(m_toolBar);
    m_zoomBox->setObjectName(QStringLiteral("spnZoom"));
    m_zoomBox->setRange(25, 250);
    m_zoomBox->setSuffix(QStringLiteral(" %"));
    m_zoomBox->setKeyboardTracking(false);
    m_toolBar->addWidget(m_zoomBox);
    connect(m_viewer, &QPrintPreviewWidget::previewChanged, this, [this] { showZoom(); });
    connect(m_zoomBox, &QSpinBox::valueChanged, this, [this](int percent) {
        if (percent == ZoomPercentage())
            return;
        m_report.PreviewFormSettings.ZoomPercentage = percent;
        m_report.PreviewFormSettings.Zoom = ReportPreviewSettings::zsPercentage;
        ApplySettings();
    });
    QAction *close = m_toolBar->addAction(tr("Close"));
    close->setObjectName(QStringLiteral("actClose"));
    connect(close, &QAction::triggered, this, &QWidget::close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_viewer, 1);

    m_frameWatch = new QTimer(this);
    m_frameWatch->setInterval(50);
    connect(m_frameWatch, &QTimer::timeout, this, [this] { checkFrame(); });

    // A re-activation counts only when another window of this program held the
    // focus meanwhile (the print dialog, say), not another program.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *window) {
        if (window && window != windowHandle())
            m_otherWindowActive = true;
    });
}

ReportPreviewForm::~ReportPreviewForm()
{
    delete m_viewer;
    delete m_printer;
}

int ReportPreviewForm::Left() const
{
    return frameGeometry().left();
}
int ReportPreviewForm::Top() const
{
    return frameGeometry().top();
}
int ReportPreviewForm::Width() const
{
    return frameGeometry().width();
}
int ReportPreviewForm::Height() const
{
    return frameGeometry().height();
}

void ReportPreviewForm::SetLeft(int left)
{
    QRect outer = frameGeometry();
    outer.moveLeft(left);
    setOuterGeometry(outer);
}

void ReportPreviewForm::SetTop(int top)
{
    QRect outer = frameGeometry();
    outer.moveTop(top);
    setOuterGeometry(outer);
}

void ReportPreviewForm::SetWidth(int width)
{
    QRect outer = frameGeometry();
    outer.setWidth(width);
    setOuterGeometry(outer);
}

void ReportPreviewForm::SetHeight(int height)
{
    QRect outer = frameGeometry();
    outer.setHeight(height);
    setOuterGeometry(outer);
}

// The window system reports the frame's decoration only some time after the
// window is shown. Until it has, the outer geometry asked for is kept and
// applied again once the decoration is known, so a size read back equals the
// size set and nothing drifts from one opening to the next.
void ReportPreviewForm::setOuterGeometry(const QRect &outer)
{
    m_requestedOuter = outer;
    const QMargins frame = frameMargins();
    m_appliedFrame = frame;
    resize(std::max(1, outer.width() - frame.left() - frame.right()),
        std::max(1, outer.height() - frame.top() - frame.bottom()));
    move(outer.topLeft());
    // Not every window system sends a move or resize when it adds the
    // frame, so a shown window without one yet is watched for a while.
    if (frame.isNull() && isVisible()) {
        m_frameChecks = 40;
        m_frameWatch->start();
    }
}

void ReportPreviewForm::checkFrame()
{
    if (frameMargins() != m_appliedFrame && !m_requestedOuter.isNull()) {
        m_frameWatch->stop();
        setOuterGeometry(m_requestedOuter);
    } else if (--m_frameChecks <= 0) {
        m_frameWatch->stop();
    }
}

QMargins ReportPreviewForm::frameMargins() const
{
    const QWindow *window = windowHandle();
    return window ? window->frameMargins() : QMargins();
}

void ReportPreviewForm::RemoveMinimizeButton()
{
    setWindowFlag(Qt::CustomizeWindowHint, true);
    setWindowFlag(Qt::WindowTitleHint, true);
    setWindowFlag(Qt::WindowSystemMenuHint, true);
    setWindowFlag(Qt::WindowCloseButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
}

void ReportPreviewForm::RemoveMaximizeButton()
{
    setWindowFlag(Qt::CustomizeWindowHint, true);
    setWindowFlag(Qt::WindowTitleHint, true);
    setWindowFlag(Qt::WindowSystemMenuHint, true);
    setWindowFlag(Qt::WindowCloseButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
}

void ReportPreviewForm::ApplySettings()
{
    ReportPreviewSettings &settings = m_report.PreviewFormSettings;
    settings.ZoomPercentage = PreviewZoom::ClampPercentage(settings.ZoomPercentage);
    // Both page displays are the widget's single-page view: one continuous
    // column of pages, scrolled through.
    m_viewer->setViewMode(QPrintPreviewWidget::SinglePageView);
    switch (settings.Zoom) {
    case ReportPreviewSettings::zsPageWidth:
        m_viewer->fitToWidth();
        break;
    case ReportPreviewSettings::zsWholePage:
        m_viewer->fitInView();
        break;
    case ReportPreviewSettings::zsPercentage:
        // The widget scales its zoom factor by screen over printer resolution
        // itself, so the factor it takes is the plain ratio.
        m_viewer->setZoomMode(QPrintPreviewWidget::CustomZoom);
        m_viewer->setZoomFactor(settings.ZoomPercentage / 100.0);
        break;
    }
    showZoom();
}

void ReportPreviewForm::showZoom()
{
    // The fitting modes settle once the view has its size, so the box is
    // brought up to date after every change of the preview.
    const QSignalBlocker blocker(m_zoomBox);
    m_zoomBox->setValue(PreviewZoom::ClampPercentage(ZoomPercentage()));
}

void ReportPreviewForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    QTimer::singleShot(0, this, [this] { showZoom(); });
}

int ReportPreviewForm::ZoomPercentage() const
{
    // The view inside the widget holds the whole scale, printer dots to
    // screen pixels, in every zoom mode.
    const auto *view = m_viewer->findChild<QGraphicsView *>();
    const double scale = view ? view->transform().m11() : 0;
    return PreviewZoom::PercentageForFactor(
        scale, m_viewer->logicalDpiY(), m_printer->resolution());
}

void ReportPreviewForm::PrintFromDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A file name preselects printing to a PDF file.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir(documents).filePath(QStringLiteral("Report.pdf")));
    printer.setPageLayout(m_report.PrinterSetup.PageLayout());
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setWindowTitle(tr("Print"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!m_report.runGuarded([&] { m_report.PrintToPrinter(printer); }))
        m_skipActivation = true;
}

void ReportPreviewForm::Rerender()
{
    m_jobPending = true;
    m_viewer->updatePreview();
    emit Rendered();
}

void ReportPreviewForm::paintRequested(QPrinter *printer)
{
    if (m_jobPending) {
        m_jobPending = false;
        m_jobRan = true;
        if (!m_report.runGuarded([this] { m_report.Generate(); }))
            m_skipActivation = true;
    }
    // Before the first job of this window, and after a failed one, there is
    // no page to show.
    if (!m_jobRan || m_report.PageCount() == 0)
        return;
    QPainter painter(printer);
    for (int i = 0; i < m_report.PageCount(); ++i) {
        if (i > 0)
            printer->newPage();
        m_report.PaintPage(i, painter);
    }
}

bool ReportPreviewForm::event(QEvent *e)
{
    if ((e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show)
        && !m_requestedOuter.isNull() && frameMargins() != m_appliedFrame)
        setOuterGeometry(m_requestedOuter);
    if (e->type() == QEvent::WindowActivate && m_otherWindowActive) {
        m_otherWindowActive = false;
        // The activation that follows a failed job comes from the error box
        // closing; a new job then would fail and show the box again, without
        // end.
        if (m_skipActivation)
            m_skipActivation = false;
        else if (m_shownOnce)
            Rerender();
    }
    if (e->type() == QEvent::Show)
        m_closeRaised = false;
    if (e->type() == QEvent::Show && !m_shownOnce) {
        m_shownOnce = true;
        // The first job runs once the window is up and its event loop runs,
        // so a handler may place the window and an error box may show.
        QMetaObject::invokeMethod(this, &ReportPreviewForm::Rerender, Qt::QueuedConnection);
    }
    return QDialog::event(e);
}

void ReportPreviewForm::closeEvent(QCloseEvent *e)
{
    // QDialog::closeEvent() rejects the dialog, which must not raise the
    // event a second time.
    m_closing = true;
    if (isVisible()) // a window already hidden has been closed before
        raiseClose();
    QDialog::closeEvent(e);
    m_closing = false;
}

void ReportPreviewForm::reject()
{
    // Escape rejects without a close event.
    if (!m_closing)
        raiseClose();
    QDialog::reject();
}

void ReportPreviewForm::raiseClose()
{
    // Escape reaches reject() more than once, and a close may follow a
    // reject: one request to close raises the event once.
    if (m_closeRaised)
        return;
    m_closeRaised = true;
    if (m_report.OnPreviewFormClose)
        m_report.runGuarded([this] { m_report.OnPreviewFormClose(); });
}
