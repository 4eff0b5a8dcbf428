#pragma once

#include "platform/report/ReportJobGuard.h"
#include "platform/report/ReportTextSearch.h"

#include <QDialog>
#include <QMargins>
#include <QRect>
#include <functional>

class QAction;
class QPrintDialog;
class QPrinter;
class QSpinBox;
class QSplitter;
class QTimer;
class QToolBar;
class Report;
class ReportFindBar;
class ReportOutline;
class ReportPageView;
class ReportThumbnails;

// The print preview of a report: a modal window that views a Report & (its
// page count, page painting and texts), with a tool bar (print, page
// navigation and the "page N of M" box, zoom, page width, whole page, find,
// thumbnails, outline, close), the page view, the find bar and the side
// panes the report's preview settings offer.
//
// The first print job runs right after the window is shown; each time the
// window is activated again from another window of the program (the print
// dialog closing, say) a new job runs into it. A job that fails is handed to
// the application-level handler and leaves no pages; the activation that
// follows its error box runs no new job.
//
// Geometry is the outer frame in screen pixels, readable and writable while
// the window exists (Left/Top/Width/Height, PlaceAt).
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
    // Puts the window at the outer geometry `stored`, fitted into the
    // available area of the screen that holds the most of it, never below
    // the window's minimum size.
    void PlaceAt(const QRect &stored);
    // The outer geometry to keep at the close: what the last PlaceAt was
    // given while the window still stands where it was put, otherwise where
    // the user left it.
    QRect GeometryToStore() const;

    // Caption and icon: QWidget::setWindowTitle and setWindowIcon.
    // Removes the minimize and the maximize buttons from the title bar.
    void RemoveMinimizeButton();
    void RemoveMaximizeButton();

    // Applies the report's preview settings (zoom) at once.
    void ApplySettings();
    // The zoom now shown, in percent of the page's true size on this screen.
    int ZoomPercentage() const;

    // The current page, from 1 (0 without pages), and going to a page.
    int CurrentPage() const;
    void GoToPage(int page);

    // Finds `text` in the pages and goes to the first match on the current
    // page or after it; FindNext/FindPrevious step through the matches.
    void Find(const QString &text);
    void FindNext();
    void FindPrevious();
    const ReportTextSearch &Search() const { return m_search; }

    // Sets a printer up for this report: the default printer when there is
    // one, otherwise a PDF file at the suggested place; the caption as the
    // document's name (a PDF's title); the report's paper.
    void PreparePrinter(QPrinter &printer) const;
    // Sets the print dialog up: printing to a file, a page range, the
    // current page, copies and collation; the suggested PDF file.
    void PrepareDialog(QPrintDialog &dialog) const;
    // Opens the print dialog and prints what it asks. A page list that names
    // a page the report lacks, or cannot be read, prints nothing: its
    // refusal goes to the application-level handler.
    void PrintFromDialog();

    // Runs a new print job into the preview.
    void Rerender();

    // Runs a job or handler inside the preview: a failure is recorded and
    // shown by the application-level handler. False when it failed.
    bool RunGuarded(const std::function<void()> &job);
    bool JobFailed() const { return m_guard.Failed(); }
    QString LastError() const { return m_guard.LastError(); }

    ReportPageView *PageView() const { return m_view; }
    ReportThumbnails *Thumbnails() const { return m_thumbnails; }
    ReportOutline *Outline() const { return m_outline; }
    ReportFindBar *FindBar() const { return m_findBar; }

public slots:
    void reject() override;

signals:
    // A print job into the preview has ended (also when it failed).
    void Rendered();
    // The window is asked to close; it still exists. Raised once per request.
    void CloseRequested();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createActions();
    void createPanes();
    // An action of the window with its object name, shortcut and tool tip.
    QAction *makeAction(const QString &name, const QString &text, const QKeySequence &shortcut,
        const std::function<void()> &slot);
    void pagesChanged();
    void currentPageChanged(int index);
    // Marks the matches, says where the search stands and scrolls the
    // current match into sight.
    void showSearch();
    void keepMatchInSight();
    // Where PlaceAt puts `stored`, with the frame and the minimum size as
    // they are now.
    QRect fittedPlace(const QRect &stored) const;
    void setOuterGeometry(const QRect &outer);
    void checkFrame();
    QMargins frameMargins() const;
    void raiseClose();
    void showZoom();

    Report &m_report;
    ReportPageView *m_view = nullptr;
    ReportThumbnails *m_thumbnails = nullptr;
    ReportOutline *m_outline = nullptr;
    ReportFindBar *m_findBar = nullptr;
    QSplitter *m_splitter = nullptr;
    QToolBar *m_toolBar = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QSpinBox *m_zoomBox = nullptr;
    QAction *m_thumbnailsAction = nullptr;
    QAction *m_outlineAction = nullptr;
    ReportTextSearch m_search;
    ReportJobGuard m_guard;
    bool m_otherWindowActive = false;
    bool m_shownOnce = false;
    bool m_skipActivation = false;
    bool m_closing = false;
    bool m_closeRaised = false;
    QRect m_requestedOuter;
    QMargins m_appliedFrame;
    QTimer *m_frameWatch = nullptr;
    int m_frameChecks = 0;
    QRect m_placedStored;
};
