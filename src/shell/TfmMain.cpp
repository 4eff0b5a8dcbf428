#include "shell/TfmMain.h"

#include "calculator/TfmeMinimumPayment.h"
#include "chapters/IChaptersFrame.h"
#include "chapters/TfmeChapters.h"
#include "platform/app/Application.h"
#include "platform/app/DesignFont.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/shell/UrlOpener.h"
#include "platform/widgets/GroupBar.h"
#include "platform/widgets/GroupBarGroup.h"
#include "platform/widgets/ScreenPicture.h"
#include "shell/ApplicationInfo.h"
#include "shell/TdmPenwick.h"
#include "shell/TfrmAbout.h"
#include "ui_TfmMain.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

TfmMain *fmMain = nullptr;

namespace {

constexpr int SidePanelWidth = 274;
constexpr int ClientWidth = 944;
constexpr int ClientHeight = 600;
constexpr int ImageClosedGroup = 6;
constexpr int ImageOpenedGroup = 8;
constexpr int ImageChapter = 2;

// Where a replacement chapter frame comes from (tests); empty, the window
// makes the chapter player.
TfmMain::ChaptersFrameFactory &chaptersFrameFactory()
{
    static TfmMain::ChaptersFrameFactory factory;
    return factory;
}

// Runs a member handler through the application-level error handler.
template <typename Handler> auto guarded(TfmMain *window, Handler handler)
{
    return [window, handler] { Application::guard([&] { (window->*handler)(); }); };
}

QColor btnFace()
{
    return QColor(240, 240, 240);
}

QColor btnShadow()
{
    return QColor(160, 160, 160);
}

} // namespace

TfmMain::TfmMain(TdmPenwick &dataModule, QWidget *parent)
    : QMainWindow(parent)
    , RzFormState1(this, dataModule.RzRegIniFile1, QStringLiteral("MainForm"))
    , RzPropertyStore1(dataModule.RzRegIniFile1, QStringLiteral("MainFormFlags"))
    , ui(std::make_unique<Ui::TfmMain>())
    , m_dataModule(dataModule)
{
    // The layout names Tahoma: the font database must know it before any
    // font of the layout is resolved, or the fallback stays in use.
    RegisterDesignFonts();
    ui->setupUi(this);
    setupLayout();
    createStatusPanes();
    createImages();
    createActions();
    createToolButtons();
    createSidePanel();
    createSettingsItems();
    createBudgetSheet();

    // The form-state check runs first; a failure there skips FormCreate.
    if (Application::guard([this] { RzFormState1.CreateCheck(); }))
        Application::guard([this] { FormCreate(); });
}

TfmMain::~TfmMain()
{
    if (m_splashLoader)
        m_splashLoader->wait();
}

void TfmMain::ReleaseChaptersFrame()
{
    if (FChaptersFrame) {
        delete FChaptersFrame->Widget();
        FChaptersFrame = nullptr;
    }
}

void TfmMain::ReleaseResourceFrame()
{
    delete FResourceFrame;
    FResourceFrame = nullptr;
}

void TfmMain::SetChaptersFrameFactory(ChaptersFrameFactory factory)
{
    chaptersFrameFactory() = std::move(factory);
}

void TfmMain::setupLayout()
{
    setFont(DesignFont());
    // Pop-up menus are windows of their own and take no font from this one.
    for (QMenu *menu : findChildren<QMenu *>())
        menu->setFont(font());
    tbarMain = ui->tbarMain;
    pnlSidePanel = ui->pnlSidePanel;
    grpSidePanel = ui->grpSidePanel;
    grpChapters = ui->grpChapters;
    grpResources = ui->grpResources;
    pgcWorkSpace = ui->pgcWorkSpace;
    tabSplashScreen = ui->tabSplashScreen;
    tabChapters = ui->tabChapters;
    tabCalculators = ui->tabCalculators;

    // The designed client area (below the menu bar) is also the smallest one.
    const QSize client(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
    setMinimumSize(client);
    resize(client);

    QPalette white = pgcWorkSpace->palette();
    white.setColor(QPalette::Window, Qt::white);
    for (QWidget *w : { static_cast<QWidget *>(pgcWorkSpace), tabSplashScreen, tabChapters,
             tabCalculators, static_cast<QWidget *>(ui->pnlSplashScreen) })
        w->setPalette(white);
    ui->pnlSplashScreen->setAutoFillBackground(true);
    ui->imgSplashScreen->installEventFilter(this);
    // Decoding the large picture is the slowest step of building the window;
    // a worker does it meanwhile, off the way to the first shown window.
    m_splashLoader.reset(QThread::create(
        [this] { m_splashDecoded = QImage(QStringLiteral(":/pictures/splash.png")); }));
    connect(m_splashLoader.get(), &QThread::finished, this, [this] {
        m_splashPicture = std::move(m_splashDecoded);
        showSplashPicture();
    });
    m_splashLoader->start();

    QPalette shadow = pnlSidePanel->palette();
    shadow.setColor(QPalette::Window, btnShadow());
    pnlSidePanel->setPalette(shadow);
    ui->pnlSidePanelSizeBar->setStyleSheet(
        QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, "
                       "stop:1 %2);")
            .arg(btnShadow().name(), btnShadow().darker(130).name()));

    tbarMain->setStyleSheet(
        QStringLiteral("QToolBar#tbarMain { border: none; border-top: 2px "
                       "groove %1; padding: 0px; spacing: 0px; background: "
                       "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %2, "
                       "stop:1 %3); }")
            .arg(btnShadow().name(), QColor(Qt::white).name(), btnFace().name()));
    ui->sbarMain->setFixedHeight(19);
    ui->sbarMain->setStyleSheet(QStringLiteral("QStatusBar { border: none; background: "
                                               "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 "
                                               "%1, stop:1 %2); } QStatusBar::item { border: "
                                               "none; }")
                                    .arg(btnFace().name(), btnShadow().lighter(115).name()));
}

void TfmMain::createStatusPanes()
{
    sbarCopyright = new QLabel(this);
    sbarCopyright->setObjectName(QStringLiteral("sbarCopyright"));
    sbarCopyright->setContentsMargins(4, 0, 4, 0);
    sbarChapterTitle = new QLabel(this);
    sbarChapterTitle->setObjectName(QStringLiteral("sbarChapterTitle"));
    // A chapter's title comes from the content database: shown as written,
    // never read as markup.
    for (QLabel *pane : { sbarCopyright, sbarChapterTitle })
        pane->setTextFormat(Qt::PlainText);
    sbarChapterTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sbarChapterTitle->setContentsMargins(4, 0, 14, 0);
    ui->sbarMain->addWidget(sbarCopyright, 1);
    ui->sbarMain->addPermanentWidget(sbarChapterTitle);
}

void TfmMain::createImages()
{
    imlMain.clear();
    for (int i = 0; i < ImageCount; ++i) {
        const QString path = QStringLiteral(":/pictures/imlMain/%1.png").arg(i, 2, 10, QChar('0'));
        imlMain.append(QFile::exists(path) ? QIcon(path) : QIcon());
    }
}

void TfmMain::createActions()
{
    actChapter = { ui->actChapter1, ui->actChapter2, ui->actChapter3, ui->actChapter4,
        ui->actChapter5, ui->actChapter6, ui->actChapter7, ui->actChapter8 };
    actDebtReductionSoftware = ui->actDebtReductionSoftware;
    act102070Budget = ui->act102070Budget;
    actFreeCreditScoreCalculator = ui->actFreeCreditScoreCalculator;
    actMinPmtCalc = ui->actMinPmtCalc;
    mnuToolbar = ui->mnuToolbar;
    mnuSidePanel = ui->mnuSidePanel;
    mnuLoopChapter = ui->mnuLoopChapter;
    mnuClose = ui->mnuClose;
    About1 = ui->About1;
    AboutUs1 = ui->AboutUs1;

    for (QAction *item : ui->mnuChapters->actions()) {
        if (item->isSeparator())
            item->setObjectName(QStringLiteral("mnuSeparator1"));
    }

    actListMain = { actChapter.begin(), actChapter.end() };
    actListMain << actDebtReductionSoftware << act102070Budget << actFreeCreditScoreCalculator
                << actMinPmtCalc;

    // Images by index from the layout; no shortcut anywhere, and an "&" in a
    // caption is text, not an accelerator.
    for (QAction *action : findChildren<QAction *>()) {
        const QVariant image = action->property("imageIndex");
        if (image.isValid() && image.toInt() >= 0 && image.toInt() < imlMain.size())
            action->setIcon(imlMain.at(image.toInt()));
        action->setShortcuts({});
        if (!action->menu())
            action->setText(action->text()
                                .replace(QStringLiteral("&&"), QStringLiteral("&"))
                                .replace(QStringLiteral("&"), QStringLiteral("&&")));
    }

    const std::array<void (TfmMain::*)(), 8> chapterHandlers { &TfmMain::actChapter1Execute,
        &TfmMain::actChapter2Execute, &TfmMain::actChapter3Execute, &TfmMain::actChapter4Execute,
        &TfmMain::actChapter5Execute, &TfmMain::actChapter6Execute, &TfmMain::actChapter7Execute,
        &TfmMain::actChapter8Execute };
    for (int i = 0; i < int(actChapter.size()); ++i)
        connect(actChapter[i], &QAction::triggered, this, guarded(this, chapterHandlers[i]));
    connect(
        actMinPmtCalc, &QAction::triggered, this, guarded(this, &TfmMain::actMinPmtCalcExecute));
    connect(act102070Budget, &QAction::triggered, this,
        guarded(this, &TfmMain::act102070BudgetExecute));
    connect(actFreeCreditScoreCalculator, &QAction::triggered, this,
        guarded(this, &TfmMain::actFreeCreditScoreCalculatorExecute));
    connect(actDebtReductionSoftware, &QAction::triggered, this,
        guarded(this, &TfmMain::actDebtReductionSoftwareExecute));
    connect(mnuClose, &QAction::triggered, this, guarded(this, &TfmMain::mnuCloseClick));
    connect(mnuToolbar, &QAction::triggered, this, guarded(this, &TfmMain::mnuToolbarClick));
    connect(mnuSidePanel, &QAction::triggered, this, guarded(this, &TfmMain::mnuSidePanelClick));
    connect(
        mnuLoopChapter, &QAction::triggered, this, guarded(this, &TfmMain::mnuLoopChapterClick));
    connect(About1, &QAction::triggered, this, guarded(this, &TfmMain::About1Click));
    connect(AboutUs1, &QAction::triggered, this, guarded(this, &TfmMain::AboutUs1Click));
}

void TfmMain::createToolButtons()
{
    tbarMain->layout()->setContentsMargins(0, 0, 0, 0);
    tbarMain->layout()->setSpacing(0);
    for (int i = 0; i < int(actChapter.size()); ++i) {
        QAction *action = actChapter[i];
        // The button carries only its chapter's digit; the full title is its hint.
        auto *button = new QToolButton(tbarMain);
        button->setObjectName(QStringLiteral("btnChapter%1").arg(i + 1));
        button->setText(QString::number(i + 1));
        button->setIcon(action->icon());
        button->setToolTip(action->toolTip());
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setFixedSize(34, 25);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, action, &QAction::trigger);
        tbarMain->addWidget(button);
        btnChapter[i] = button;
    }
}

void TfmMain::createSidePanel()
{
    grpSidePanel->SetGradientColors(btnFace(), btnShadow());
    grpSidePanel->SetGroupBorderSize(8);
    grpSidePanel->SetImages(imlMain);
    grpChapters->SetCaption(QStringLiteral("Chapters"));
    grpChapters->SetOpenedHeight(187);
    grpResources->SetCaption(QStringLiteral("Additional Resources"));
    grpResources->SetOpenedHeight(107);
    grpSidePanel->AddGroup(grpChapters);
    grpSidePanel->AddGroup(grpResources);

    grpChapters->OnOpen = [this] { grpChaptersOpen(); };
    grpChapters->OnClose = [this] { grpChaptersClose(); };
    grpResources->OnOpen = [this] { grpResourcesOpen(); };
    grpResources->OnClose = [this] { grpResourcesClose(); };
}

void TfmMain::createSettingsItems()
{
    // Loading goes through the controls' own setters in this order: a check
    // state raises no click, an opened state raises the group's event.
    auto addCheck = [this](QAction *item) {
        RzPropertyStore1.AddBool(
            item->objectName(), QStringLiteral("Checked"), [item] { return item->isChecked(); },
            [item](bool value) { item->setChecked(value); });
    };
    auto addVisible = [this](QWidget *w) {
        RzPropertyStore1.AddBool(
            w->objectName(), QStringLiteral("Visible"), [w] { return !w->isHidden(); },
            [w](bool value) { w->setVisible(value); });
    };
    auto addOpened = [this](GroupBarGroup *group) {
        RzPropertyStore1.AddBool(
            group->objectName(), QStringLiteral("Opened"), [group] { return group->Opened(); },
            [group](bool value) { group->SetOpened(value); });
    };
    addCheck(mnuToolbar);
    addVisible(tbarMain);
    addCheck(mnuSidePanel);
    addVisible(pnlSidePanel);
    addOpened(grpChapters);
    addCheck(mnuLoopChapter);
    addOpened(grpResources);
    RzPropertyStore1.AddInteger(
        pnlSidePanel->objectName(), QStringLiteral("Width"),
        [this] { return pnlSidePanel->width(); },
        // The panel's limits hold the width, whatever is stored.
        [this](int value) {
            pnlSidePanel->resize(
                qBound(pnlSidePanel->minimumWidth(), value, pnlSidePanel->maximumWidth()),
                pnlSidePanel->height());
        });
}

void TfmMain::FormCreate()
{
    readBudgetPreviewGeometry();
    RzPropertyStore1.Load();
    UpdateGroups();
    ResourceTabCreate();
}

void TfmMain::ShowMainWindow()
{
    if (Application::guard([this] { RzFormState1.RestoreState(); }))
        Application::guard([this] { FormShow(); });
    show();
}

void TfmMain::FormShow()
{
    setWindowTitle(AppName);
    sbarCopyright->setText(TAppInfo::Copyright());
    sbarChapterTitle->setText(AppName);
    ui->sbarMain->setFocus();
    grpChapters->SetCaptionImageIndex(grpChapters->Opened() ? ImageOpenedGroup : ImageClosedGroup);
}

void TfmMain::closeEvent(QCloseEvent *event)
{
    m_closeFailureShown = false;
    closeStep([this] { RzFormState1.SaveState(); });
    FormClose();
    event->accept();
}

void TfmMain::FormClose()
{
    closeStep([this] { writeBudgetPreviewGeometry(); });
    if (FResourceFrame)
        closeStep([this] { FResourceFrame->RzPropertyStore1.Save(); });
    closeStep([this] { RzPropertyStore1.Save(); });
    // A chapter frame that was never needed is not made for this.
    if (FChaptersFrame)
        closeStep([this] { FChaptersFrame->CloseDown(); });
}

void TfmMain::closeStep(const std::function<void()> &step)
{
    try {
        step();
    } catch (...) {
        // A settings file that cannot be written fails every write of the
        // close; the user hears of it once and the close goes on.
        if (!m_closeFailureShown) {
            m_closeFailureShown = true;
            Application::handleException(std::current_exception());
        }
    }
}

QMenu *TfmMain::createPopupMenu()
{
    // The tool bar is switched from the Options menu only.
    return nullptr;
}

void TfmMain::ChapterTabCreate()
{
    if (FChaptersFrame)
        return;
    // The field is set before the frame is placed and prepared, so a failure
    // in either leaves the one frame in place instead of making a second.
    FChaptersFrame = chaptersFrameFactory() ? chaptersFrameFactory()() : MakeChapterPlayer();
    QWidget *frame = FChaptersFrame->Widget();
    frame->setParent(tabChapters);
    tabChapters->layout()->addWidget(frame);
    frame->show();
    FChaptersFrame->Init();
}

IChaptersFrame *TfmMain::MakeChapterPlayer()
{
    return new TfmeChapters({ m_dataModule.PenwickQuery, TAppInfo::TempPath(), sbarChapterTitle,
        mnuLoopChapter, actChapter, imlMain.value(0) });
}

void TfmMain::ResourceTabCreate()
{
    if (FResourceFrame)
        return;
    FResourceFrame = new TfmeMinimumPayment(m_dataModule.RzRegIniFile1);
    FResourceFrame->setParent(tabCalculators);
    tabCalculators->layout()->addWidget(FResourceFrame);
    FResourceFrame->show();
    FResourceFrame->Init();
}

void TfmMain::ShowChapter(int chapter)
{
    ChapterTabCreate();
    SetActivePage(tabChapters);
    FChaptersFrame->PlayChapter(chapter);
}

void TfmMain::SetSplashScreen()
{
    SetActivePage(tabSplashScreen);
    sbarChapterTitle->setText(AppName);
}

void TfmMain::UpdateGroups()
{
    for (GroupBarGroup *group : { grpChapters, grpResources }) {
        if (group->Opened()) {
            group->SetCaptionImageIndex(ImageOpenedGroup);
            group->SetHint(QStringLiteral("Click to collapse ") + group->Caption());
        } else {
            group->SetCaptionImageIndex(ImageClosedGroup);
            group->SetHint(QStringLiteral("Click to expand ") + group->Caption());
        }
    }
}

void TfmMain::grpChaptersOpen()
{
    UpdateGroups();
}

void TfmMain::grpChaptersClose()
{
    UpdateGroups();
}

void TfmMain::grpResourcesOpen()
{
    UpdateGroups();
}

void TfmMain::grpResourcesClose()
{
    UpdateGroups();
}

QWidget *TfmMain::ActivePage() const
{
    return pgcWorkSpace->currentWidget();
}

void TfmMain::SetActivePage(QWidget *page)
{
    QWidget *leaving = pgcWorkSpace->currentWidget();
    if (page == leaving)
        return;
    pgcWorkSpaceChanging(leaving);
    pgcWorkSpace->setCurrentWidget(page);
    // The page's hide step runs here rather than from a hide event, which a
    // window not yet shown never receives.
    if (leaving == tabChapters)
        tabChaptersHide();
}

void TfmMain::pgcWorkSpaceChanging(QWidget *leaving)
{
    if (leaving == tabChapters && FChaptersFrame)
        FChaptersFrame->VLDSVideoPlayer1Stop();
    if (leaving == tabCalculators && FResourceFrame)
        FResourceFrame->RzPropertyStore1.Save();
}

void TfmMain::tabChaptersHide()
{
    sbarChapterTitle->clear();
}

void TfmMain::actChapter1Execute()
{
    ShowChapter(1);
}

void TfmMain::actChapter2Execute()
{
    ShowChapter(2);
}

void TfmMain::actChapter3Execute()
{
    ShowChapter(3);
}

void TfmMain::actChapter4Execute()
{
    ShowChapter(4);
}

void TfmMain::actChapter5Execute()
{
    ShowChapter(5);
}

void TfmMain::actChapter6Execute()
{
    ShowChapter(6);
}

void TfmMain::actChapter7Execute()
{
    ShowChapter(7);
}

void TfmMain::actChapter8Execute()
{
    ShowChapter(8);
}

void TfmMain::actMinPmtCalcExecute()
{
    if (FChaptersFrame && FChaptersFrame->DisplayVisible()) {
        FChaptersFrame->ClearDisplay();
        // Lets the cleared picture and any queued player news through now.
        QCoreApplication::processEvents();
    }
    ResourceTabCreate();
    SetActivePage(tabCalculators);
    sbarChapterTitle->setText(actMinPmtCalc->text());
}

void TfmMain::actFreeCreditScoreCalculatorExecute()
{
    SetSplashScreen();
    OpenWebPage(wpCreditScoreCalculator);
}

void TfmMain::actDebtReductionSoftwareExecute()
{
    SetSplashScreen();
    OpenWebPage(wpDebtReductionSoftware);
}

void TfmMain::AboutUs1Click()
{
    OpenWebPage(wpAboutUs);
}

void TfmMain::OpenWebPage(TWebPageKind kind)
{
    // Where no browser takes the address, the user is shown it to copy.
    UrlOpener::Open(QUrl(WebPageAddress(kind)));
}

void TfmMain::mnuCloseClick()
{
    close();
}

void TfmMain::About1Click()
{
    if (frmAbout)
        frmAbout->exec();
}

// The three option handlers run on the items' triggered signal, after Qt has
// inverted the check state of the clicked item.
void TfmMain::mnuToolbarClick()
{
    tbarMain->setVisible(mnuToolbar->isChecked());
    if (mnuToolbar->isChecked())
        tbarMain->repaint();
}

void TfmMain::mnuSidePanelClick()
{
    pnlSidePanel->setVisible(mnuSidePanel->isChecked());
    if (mnuSidePanel->isChecked())
        pnlSidePanel->repaint();
}

void TfmMain::mnuLoopChapterClick()
{
    const bool loop = mnuLoopChapter->isChecked();
    if (!FChaptersFrame) {
        // A frame made by this click reads the state from before the click.
        mnuLoopChapter->setChecked(!loop);
        ChapterTabCreate();
        mnuLoopChapter->setChecked(loop);
    }
    FChaptersFrame->SetLoop(loop);
}

bool TfmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Qt 6.4 has no public event for a window gone to a screen of another
    // device pixel ratio; the next paint finds the change.
    if (watched == ui->imgSplashScreen
        && (event->type() == QEvent::Resize
            || (event->type() == QEvent::Paint
                && ScreenPicture::MadeForAnotherRatio(*ui->imgSplashScreen))))
        showSplashPicture();
    return QMainWindow::eventFilter(watched, event);
}

void TfmMain::showSplashPicture()
{
    if (m_splashPicture.isNull())
        return;
    const QSize room = ui->imgSplashScreen->contentsRect().size();
    if (room.isEmpty())
        return;
    // Scaled up or down to fit, keeping the picture's proportions, centred,
    // with the device pixels of the label's screen.
    ui->imgSplashScreen->setPixmap(
        ScreenPicture::Fitted(m_splashPicture, room, ui->imgSplashScreen->devicePixelRatioF()));
}
