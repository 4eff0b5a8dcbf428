/*
 * Implements the modal preview dialog: a toolbar of actions and spin boxes, a splitter with
 * thumbnails, outline and page view, and a hidden find bar. Signals from the page view keep the
 * page box, thumbnails and outline in step. Zoom changes are stored in the report's settings and
 * passed on by ApplySettings. The report is generated in a queued call after the first show, and
 * again when the window is reactivated after another window of this program had the focus. Each
 * generation ends in pagesChanged, which refreshes every pane and the search. Geometry is handled
 * as the outer frame rectangle and applied again once the window system reports the frame.
 */
#include "platform/report/ReportPreviewForm.h"

#include "platform/report/PreviewPageLayout.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFindBar.h"
#include "platform/report/ReportOutline.h"
#include "platform/report/ReportPageView.h"
#include "platform/report/ReportThumbnails.h"
#include "platform/settings/ScreenFit.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

ReportPreviewForm::ReportPreviewForm(Report &report, QWidget *parent)
    : QDialog(parent)
    , m_report(report)
{
    setModal(true);
    setWindowTitle(report.DocumentName);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setSizeGripEnabled(true);
    // A default client size; PlaceAt or the setters may replace it.
    resize(914, 800);

    createPanes();
    createActions();

    // Polls every 50 ms. With the 40 checks that setOuterGeometry sets, a missing frame is watched
    // for about two seconds.
    m_frameWatch = new QTimer(this);
    m_frameWatch->setInterval(50);
    connect(m_frameWatch, &QTimer::timeout, this, [this] { checkFrame(); });

    // A re-activation counts only when another window of this program held the
    // focus meanwhile (the print dialog, say), not another program.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *window) {
        // A null window means the focus left the program, which does not count.
        if (window && window != windowHandle())
            m_otherWindowActive = true;
    });
}

ReportPreviewForm::~ReportPreviewForm() = default;

void ReportPreviewForm::createPanes()
{
    const ReportPreviewSettings &settings = m_report.PreviewFormSettings;
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbarPreview"));
    m_view = new ReportPageView(m_report, this);
    m_view->setObjectName(QStringLiteral("pvwPages"));
    m_thumbnails = new ReportThumbnails(m_report, this);
    // The thumbnails pane is visible only for paneShown; any other setting starts it hidden.
    m_thumbnails->setVisible(settings.Thumbnails == ReportPreviewSettings::paneShown);
    m_outline = new ReportOutline(this);
    m_outline->setVisible(settings.Outline == ReportPreviewSettings::paneShown);
    m_findBar = new ReportFindBar(this);
    m_findBar->hide();

    m_splitter = new QSplitter(Qt::Horizontal, this);
    // Dragging the splitter cannot shrink a pane to nothing.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_thumbnails);
    m_splitter->addWidget(m_outline);
    m_splitter->addWidget(m_view);
    // Index 2 is the page view, so it alone takes extra width when the window grows.
    m_splitter->setStretchFactor(2, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_splitter, 1);
    layout->addWidget(m_findBar);

    connect(m_view, &ReportPageView::CurrentPageChanged, this,
        [this](int index) { currentPageChanged(index); });
    // The current match's box moves with the zoom, so it is shown again after the spin box is
    // updated.
    connect(m_view, &ReportPageView::ZoomChanged, this, [this] {
        showZoom();
        keepMatchInSight();
    });
    connect(m_thumbnails, &ReportThumbnails::PageChosen, m_view, &ReportPageView::GoToPage);
    connect(m_outline, &ReportOutline::PageChosen, m_view, &ReportPageView::GoToPage);
    connect(m_findBar, &ReportFindBar::TextChanged, this, [this](const QString &t) { Find(t); });
    connect(m_findBar, &ReportFindBar::NextRequested, this, [this] { FindNext(); });
    connect(m_findBar, &ReportFindBar::PreviousRequested, this, [this] { FindPrevious(); });
    // Clears all highlights (no marks, no current match) and gives the focus back to the pages so
    // keys page again.
    connect(m_findBar, &ReportFindBar::Closed, this, [this] {
        m_view->SetMarks({}, -1);
        m_view->setFocus();
    });
}

// The tooltip drops the mnemonic and any ellipsis: "Print..." with Ctrl+P gives "Print (Ctrl+P)".
// Every action is also added to the dialog, so its shortcut works even when it is not on the
// toolbar, as with Find Next and Find Previous.
QAction *ReportPreviewForm::makeAction(const QString &name, const QString &text,
    const QKeySequence &shortcut, const std::function<void()> &slot)
{
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setToolTip(QStringLiteral("%1 (%2)").arg(
            QString(text).remove(QLatin1Char('&')).remove(QStringLiteral("...")),
            shortcut.toString(QKeySequence::NativeText)));
    }
    connect(action, &QAction::triggered, this, slot);
    QDialog::addAction(action);
    return action;
}

void ReportPreviewForm::createActions()
{
    const ReportPreviewSettings &settings = m_report.PreviewFormSettings;
    QStyle *s = style();
    m_toolBar->addAction(makeAction(QStringLiteral("actPrint"), tr("Print..."), QKeySequence::Print,
        [this] { PrintFromDialog(); }));
    m_toolBar->addSeparator();

    QAction *first = makeAction(QStringLiteral("actFirstPage"), tr("First Page"),
        QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { m_view->GoToPage(0); });
    first->setIcon(s->standardIcon(QStyle::SP_MediaSkipBackward));
    QAction *previous = makeAction(QStringLiteral("actPreviousPage"), tr("Previous Page"), {},
        [this] { m_view->GoToPage(m_view->CurrentPage() - 1); });
    previous->setIcon(s->standardIcon(QStyle::SP_ArrowLeft));
    m_toolBar->addAction(first);
    m_toolBar->addAction(previous);
    m_pageBox = new QSpinBox(m_toolBar);
    m_pageBox->setObjectName(QStringLiteral("spnPage"));
    m_pageBox->setToolTip(tr("Go to page"));
    // Changes arrive only on Enter or focus loss, so typing "12" does not first jump to page 1.
    m_pageBox->setKeyboardTracking(false);
    m_pageBox->setAlignment(Qt::AlignRight);
    // 0..0 until pagesChanged knows the page count.
    m_pageBox->setRange(0, 0);
    m_toolBar->addWidget(m_pageBox);
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) {
        // 0 stands for "no pages". A value that is already the current page is ignored, so setting
        // the box from the view never sends the view back to where it is.
        if (page >= 1 && page != CurrentPage())
            m_view->GoToPage(page - 1);
    });
    QAction *next = makeAction(QStringLiteral("actNextPage"), tr("Next Page"), {},
        [this] { m_view->GoToPage(m_view->CurrentPage() + 1); });
    next->setIcon(s->standardIcon(QStyle::SP_ArrowRight));
    QAction *last = makeAction(QStringLiteral("actLastPage"), tr("Last Page"),
        QKeySequence(Qt::CTRL | Qt::Key_End),
        [this] { m_view->GoToPage(m_view->PageCount() - 1); });
    last->setIcon(s->standardIcon(QStyle::SP_MediaSkipForward));
    m_toolBar->addAction(next);
    m_toolBar->addAction(last);
    m_toolBar->addSeparator();

    m_zoomBox = new QSpinBox(m_toolBar);
    m_zoomBox->setObjectName(QStringLiteral("spnZoom"));
    m_zoomBox->setToolTip(tr("Zoom"));
    m_zoomBox->setRange(PreviewZoom::MinPercentage, PreviewZoom::MaxPercentage);
    m_zoomBox->setSingleStep(10);
    m_zoomBox->setSuffix(QStringLiteral(" %"));
    m_zoomBox->setKeyboardTracking(false);
    m_toolBar->addWidget(m_zoomBox);
    // The box is set to the displayed zoom under a blocker, so an equal value is ignored. A new
    // value switches to percentage mode and is stored in the report's settings, so the choice
    // outlives this window.
    connect(m_zoomBox, &QSpinBox::valueChanged, this, [this](int percent) {
        if (percent == ZoomPercentage())
            return;
        m_report.PreviewFormSettings.ZoomPercentage = percent;
        m_report.PreviewFormSettings.Zoom = ReportPreviewSettings::zsPercentage;
        ApplySettings();
    });
    m_toolBar->addAction(makeAction(QStringLiteral("actPageWidth"), tr("Page Width"), {}, [this] {
        m_report.PreviewFormSettings.Zoom = ReportPreviewSettings::zsPageWidth;
        ApplySettings();
    }));
    m_toolBar->addAction(makeAction(QStringLiteral("actWholePage"), tr("Whole Page"), {}, [this] {
        m_report.PreviewFormSettings.Zoom = ReportPreviewSettings::zsWholePage;
        ApplySettings();
    }));
    m_toolBar->addSeparator();

    QAction *find = makeAction(
        QStringLiteral("actFind"), tr("Find"), QKeySequence::Find, [this] { m_findBar->Open(); });
    QAction *findNext = makeAction(
        QStringLiteral("actFindNext"), tr("Find Next"), QKeySequence(Qt::Key_F3), [this] {
            // F3 opens a hidden find bar first, so the search it steps through can be seen.
            if (m_findBar->isHidden())
                m_findBar->Open();
            FindNext();
        });
    QAction *findPrevious = makeAction(QStringLiteral("actFindPrevious"), tr("Find Previous"),
        QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] {
            if (m_findBar->isHidden())
                m_findBar->Open();
            FindPrevious();
        });
    for (QAction *action : { find, findNext, findPrevious })
        action->setEnabled(settings.TextSearch);
    if (settings.TextSearch)
        m_toolBar->addAction(find);

    // The lambda reads the action only when it fires, after the assignment. By then triggered has
    // already toggled the check, so isChecked() is the new state.
    m_thumbnailsAction
        = makeAction(QStringLiteral("actThumbnails"), tr("Thumbnails"), QKeySequence(Qt::Key_F9),
            [this] { m_thumbnails->setVisible(m_thumbnailsAction->isChecked()); });
    m_outlineAction = makeAction(QStringLiteral("actOutline"), tr("Outline"),
        QKeySequence(Qt::SHIFT | Qt::Key_F9),
        [this] { m_outline->setVisible(m_outlineAction->isChecked()); });
    // paneOff disables the toggle and keeps it off the toolbar. Any other value leaves it enabled
    // on the toolbar, checked only for paneShown.
    const std::pair<QAction *, ReportPreviewSettings::Pane> panes[]
        = { { m_thumbnailsAction, settings.Thumbnails }, { m_outlineAction, settings.Outline } };
    for (const auto &[action, pane] : panes) {
        action->setCheckable(true);
        action->setChecked(pane == ReportPreviewSettings::paneShown);
        action->setEnabled(pane != ReportPreviewSettings::paneOff);
        if (pane != ReportPreviewSettings::paneOff)
            m_toolBar->addAction(action);
    }
    m_toolBar->addSeparator();
    m_toolBar->addAction(
        makeAction(QStringLiteral("actClose"), tr("Close"), {}, [this] { close(); }));
}

int ReportPreviewForm::Left() const
{
    // Left, Top, Width and Height all read the outer frame, decoration included, matching what the
    // setters take.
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
    // Each setter changes one coordinate of the outer rectangle and keeps the others: SetWidth
    // keeps the left edge and moves the right one.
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

QRect ReportPreviewForm::fittedPlace(const QRect &stored) const
{
    // The screen that holds the most of the stored place, else the one the
    // window is on.
    QScreen *best = nullptr;
    qint64 bestArea = 0;
    // Example: a stored place with 600×800 on one screen and 300×800 on another picks the first. A
    // place that lies on no screen leaves best null.
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(stored);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    if (!best)
        best = screen() ? screen() : QGuiApplication::primaryScreen();
    // The window takes no size below its minimum (its layout's), frame included.
    const QSize minimum = minimumSize().expandedTo(minimumSizeHint()).grownBy(frameMargins());
    return best ? ScreenFit::FitInside(stored, best->availableGeometry(), minimum) : stored;
}

void ReportPreviewForm::PlaceAt(const QRect &stored)
{
    // Kept so GeometryToStore can hand back the place as stored and not as fitted.
    m_placedStored = stored;
    setOuterGeometry(fittedPlace(stored));
}

QRect ReportPreviewForm::GeometryToStore() const
{
    const QRect now(Left(), Top(), Width(), Height());
    // Compared with the fitting as it comes out now, with the frame and the
    // minimum size known: before the window was framed, PlaceAt knew neither.
    return !m_placedStored.isNull() && now == fittedPlace(m_placedStored) ? m_placedStored : now;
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
    // Example: outer 1000×800 with margins 8, 31, 8, 8 gives a client of 984×761. The max keeps
    // the size positive when the outer rectangle is smaller than the frame. move() places the
    // frame's top-left corner.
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
    // Margins that differ from those last applied mean the frame has arrived, so the requested
    // rectangle is applied again with them. Otherwise the countdown stops the watch after its
    // checks.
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
    // Before the native window exists there is no frame, so zero margins are reported.
    return window ? window->frameMargins() : QMargins();
}

void ReportPreviewForm::RemoveMinimizeButton()
{
    // CustomizeWindowHint leaves only the hints set explicitly, so the title, system menu and
    // close button must be set again before one button is cleared.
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
    // Clamped even in the fitting modes, so the settings always hold an in-range percentage.
    settings.ZoomPercentage = PreviewZoom::ClampPercentage(settings.ZoomPercentage);
    // Both page displays show one continuous column of pages.
    switch (settings.Zoom) {
    case ReportPreviewSettings::zsPageWidth:
        m_view->SetZoomMode(ReportPageView::FitWidth);
        break;
    case ReportPreviewSettings::zsWholePage:
        m_view->SetZoomMode(ReportPageView::FitPage);
        break;
    case ReportPreviewSettings::zsPercentage:
        m_view->SetZoomPercentage(settings.ZoomPercentage);
        break;
    }
    showZoom();
}

void ReportPreviewForm::showZoom()
{
    // Without the blocker, setValue would reach the spin box handler and store a mode change.
    const QSignalBlocker blocker(m_zoomBox);
    m_zoomBox->setValue(ZoomPercentage());
}

int ReportPreviewForm::ZoomPercentage() const
{
    // The view's zoom is fractional: 87.6 is shown as 88, then kept within the spin box range.
    return PreviewZoom::ClampPercentage(int(std::lround(m_view->ZoomPercentage())));
}

int ReportPreviewForm::CurrentPage() const
{
    // The view counts pages from 0; the form counts from 1.
    return m_view->CurrentPage() + 1;
}

void ReportPreviewForm::GoToPage(int page)
{
    m_view->GoToPage(page - 1);
}

void ReportPreviewForm::currentPageChanged(int index)
{
    {
        // Blocked so the box's handler does not call GoToPage back into the view.
        const QSignalBlocker blocker(m_pageBox);
        m_pageBox->setValue(index + 1);
    }
    m_thumbnails->SetCurrentPage(index);
    m_outline->SetCurrentPage(index);
}

void ReportPreviewForm::pagesChanged()
{
    // Page count comes from the report after generation; every pane is refreshed from it.
    const int count = m_report.PageCount();
    m_view->PagesChanged();
    m_thumbnails->PagesChanged();
    m_outline->SetPageCount(count);
    {
        const QSignalBlocker blocker(m_pageBox);
        // An empty report gets a 0..0 range and a disabled box, matching the "no pages" value the
        // handler ignores.
        m_pageBox->setRange(count > 0 ? 1 : 0, count);
        m_pageBox->setSuffix(tr(" of %1").arg(count));
        m_pageBox->setEnabled(count > 0);
    }
    // The view's current page may have changed with the new pages, so the box and panes are set
    // from it.
    currentPageChanged(m_view->CurrentPage());
    // Old matches point at old pages. An open bar with text searches again at once.
    m_search.Invalidate();
    if (!m_findBar->isHidden() && !m_findBar->Text().isEmpty())
        Find(m_findBar->Text());
}

void ReportPreviewForm::Find(const QString &text)
{
    m_search.Find(m_report, text);
    if (!m_search.Matches().empty())
        m_search.StartAt(std::max(0, m_view->CurrentPage()));
    showSearch();
}

void ReportPreviewForm::keepMatchInSight()
{
    // The boxes hold at every zoom. The current match is brought into sight
    // unless the user has gone to another page since, which then stays
    // where it is.
    const int current = m_search.Current();
    // Only a match on the page the view is showing is brought back into sight.
    if (current >= 0 && m_search.Matches()[size_t(current)].Page == m_view->CurrentPage()) {
        const ReportMatch &match = m_search.Matches()[size_t(current)];
        m_view->ShowBox(match.Page, match.BoxMm);
    }
}

void ReportPreviewForm::FindNext()
{
    // After Find with no current match, the first step starts from the viewed page rather than
    // moving on from nothing.
    if (m_search.Current() < 0 && !m_search.Matches().empty())
        m_search.StartAt(std::max(0, m_view->CurrentPage()));
    else
        m_search.Next();
    showSearch();
}

void ReportPreviewForm::FindPrevious()
{
    m_search.Previous();
    showSearch();
}

void ReportPreviewForm::showSearch()
{
    std::vector<ReportPageView::Mark> marks;
    for (const ReportMatch &match : m_search.Matches())
        marks.push_back({ match.Page, match.BoxMm });
    const int current = m_search.Current();
    // Every match is marked; a current index of -1 highlights none and scrolls nowhere.
    m_view->SetMarks(std::move(marks), current);
    if (current >= 0) {
        const ReportMatch &match = m_search.Matches()[size_t(current)];
        m_view->ShowBox(match.Page, match.BoxMm);
    }
    m_findBar->ShowStanding(current, int(m_search.Matches().size()));
}

void ReportPreviewForm::Rerender()
{
    // A failed generation sets m_skipActivation, so the reactivation caused by its error box
    // closing does not start another job. The panes are still refreshed and Rendered is still
    // emitted.
    if (!RunGuarded([this] { m_report.Generate(); }))
        m_skipActivation = true;
    pagesChanged();
    emit Rendered();
}

bool ReportPreviewForm::event(QEvent *e)
{
    // The frame may arrive with any move, resize or show. Once the margins differ from those
    // applied, the requested outer rectangle is applied again.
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
    // Each showing may raise the close event once again.
    if (e->type() == QEvent::Show)
        m_closeRaised = false;
    if (e->type() == QEvent::Show && !m_shownOnce) {
        m_shownOnce = true;
        m_view->setFocus();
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
    // Hidden means closed or rejected before, which has raised the event already.
    if (isVisible()) // a window already hidden has been closed before
        raiseClose();
    QDialog::closeEvent(e);
    m_closing = false;
}

void ReportPreviewForm::keyPressEvent(QKeyEvent *e)
{
    // Escape that no child took closes an open find bar first, as in
    // document viewers; the next one closes the preview.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && !m_findBar->isHidden()) {
        m_findBar->Close();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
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
    // Set before the emit, so a handler that closes the window again does not raise it twice.
    m_closeRaised = true;
    emit CloseRequested();
}
