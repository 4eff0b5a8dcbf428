#pragma once

#include "platform/settings/FormState.h"
#include "platform/settings/PropertyStore.h"
#include "shell/WebPages.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

class GroupBar;
class GroupBarGroup;
class IChaptersFrame;
class QAction;
class QLabel;
class QStackedWidget;
class QThread;
class QToolBar;
class QToolButton;
class PreviewGeometry;
class Report;
class ReportPreview;
class TdmPenwick;
class TfmeMinimumPayment;
namespace Ui {
class TfmMain;
}

// The main window: menu, tool bar of chapters, side panel of two link groups,
// the work area and the status bar. Every command that more than one control
// offers is an action, so menu item, tool button and side-panel item run the
// same handler.
//
// The work area has three pages without tabs (splash, chapters, calculator).
// Every change of page goes through SetActivePage, which runs the leaving step
// first: leaving the chapters stops the player, leaving the calculator saves
// its settings section. Each frame is created once and kept.
//
// The form-state store runs in front of the create, show and close handlers:
// the create check before FormCreate, the restore before FormShow and the save
// before FormClose. The view options live in RzPropertyStore1 ("MainFormFlags").
class TfmMain : public QMainWindow
{
    Q_OBJECT

public:
    using ChaptersFrameFactory = std::function<IChaptersFrame *()>;

    explicit TfmMain(TdmPenwick &dataModule, QWidget *parent = nullptr);
    ~TfmMain() override;

    // Shows the window the first time: restore, FormShow, then the window.
    void ShowMainWindow();

    void FormCreate();
    void FormShow();
    void FormClose();

    void ChapterTabCreate();
    // Ends the frames' lives at the end of the program, each at its turn in
    // the destruction order (the chapter frame first, the calculator frame
    // after the about box).
    void ReleaseChaptersFrame();
    void ReleaseResourceFrame();
    void ResourceTabCreate();
    void ShowChapter(int chapter);
    void SetSplashScreen();
    void UpdateGroups();

    // The one way the work-area page changes; setting the active page again
    // does nothing.
    void SetActivePage(QWidget *page);
    QWidget *ActivePage() const;

    // Where the chapter frame comes from in place of the chapter player (tests
    // record the window's calls with it); empty restores the chapter player.
    static void SetChaptersFrameFactory(ChaptersFrameFactory factory);

    // Handlers of the actions and menu items.
    void actChapter1Execute();
    void actChapter2Execute();
    void actChapter3Execute();
    void actChapter4Execute();
    void actChapter5Execute();
    void actChapter6Execute();
    void actChapter7Execute();
    void actChapter8Execute();
    void actMinPmtCalcExecute();
    void act102070BudgetExecute();
    void actFreeCreditScoreCalculatorExecute();
    void actDebtReductionSoftwareExecute();
    void mnuCloseClick();
    void mnuToolbarClick();
    void mnuSidePanelClick();
    void mnuLoopChapterClick();
    void About1Click();
    void AboutUs1Click();
    void pgcWorkSpaceChanging(QWidget *leaving);
    void tabChaptersHide();
    void grpChaptersOpen();
    void grpChaptersClose();
    void grpResourcesOpen();
    void grpResourcesClose();

    // The budget sheet (layout forms/reports/rpt102070Budget.json) and its
    // handlers; see TfmMainBudget.cpp.
    std::unique_ptr<Report> rpt102070Budget;
    std::unique_ptr<ReportPreview> rpt102070BudgetPreview;
    void rpt102070BudgetPreviewFormCreate();
    void rpt102070BudgetBeforePrint();
    void rpt102070BudgetPreviewFormClose();
    void ppFooterBand1BeforePrint();

    // Budget preview geometry, section "102070" (its "Left" and "Top" keys are
    // crossed), read at creation and written at the preview's and the window's
    // close.
    PreviewGeometry budgetPreviewGeometry();
    void readBudgetPreviewGeometry();
    void writeBudgetPreviewGeometry();
    int F102070Height = 800;
    int F102070Width = 914;
    int F102070Top = 10;
    int F102070Left = 10;

    IChaptersFrame *FChaptersFrame = nullptr;
    TfmeMinimumPayment *FResourceFrame = nullptr;

    // The image list: 16 x 16 pictures by index (0 close, 2 chapter, 6 closed
    // group, 8 opened group, 10 calculator, 11 about us, 13 about, 20 credit
    // score, 21 budget, 22 debt software).
    QList<QIcon> imlMain;
    static constexpr int ImageCount = 23;

    // The widgets and actions other parts of the program reach.
    QLabel *sbarCopyright = nullptr;
    QLabel *sbarChapterTitle = nullptr;
    QToolBar *tbarMain = nullptr;
    QWidget *pnlSidePanel = nullptr;
    GroupBar *grpSidePanel = nullptr;
    GroupBarGroup *grpChapters = nullptr;
    GroupBarGroup *grpResources = nullptr;
    QStackedWidget *pgcWorkSpace = nullptr;
    QWidget *tabSplashScreen = nullptr;
    QWidget *tabChapters = nullptr;
    QWidget *tabCalculators = nullptr;
    QAction *mnuToolbar = nullptr;
    QAction *mnuSidePanel = nullptr;
    QAction *mnuLoopChapter = nullptr;
    QAction *mnuClose = nullptr;
    QAction *About1 = nullptr;
    QAction *AboutUs1 = nullptr;
    std::array<QAction *, 8> actChapter {};
    std::array<QToolButton *, 8> btnChapter {};
    QAction *actDebtReductionSoftware = nullptr;
    QAction *act102070Budget = nullptr;
    QAction *actFreeCreditScoreCalculator = nullptr;
    QAction *actMinPmtCalc = nullptr;
    QList<QAction *> actListMain;

    FormState RzFormState1;
    PropertyStore RzPropertyStore1;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QMenu *createPopupMenu() override;

private:
    void setupLayout();
    void createStatusPanes();
    void createImages();
    void createActions();
    void createToolButtons();
    void createSidePanel();
    void createSettingsItems();
    void createBudgetSheet();
    void showSplashPicture();
    // The chapter player on the window's status pane, chapter actions and
    // continuous-play item and the data module's query.
    IChaptersFrame *MakeChapterPlayer();
    void OpenWebPage(TWebPageKind kind);
    // Runs one step of the close; only the first failure of the close is shown.
    void closeStep(const std::function<void()> &step);

    std::unique_ptr<Ui::TfmMain> ui;
    TdmPenwick &m_dataModule;
    // The splash picture is decoded on a worker thread while the window is
    // built and shown; it is put on the page when it arrives.
    QImage m_splashPicture;
    QImage m_splashDecoded; // written only by the worker until it finishes
    std::unique_ptr<QThread> m_splashLoader;
    bool m_closeFailureShown = false;
};

extern TfmMain *fmMain;
