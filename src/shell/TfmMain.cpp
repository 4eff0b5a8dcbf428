#include "shell/TfmMain.h"

#include "platform/app/Application.h"
#include "shell/ApplicationInfo.h"
#include "shell/TdmPenwick.h"
#include "ui_TfmMain.h"

#include <QCloseEvent>
#include <QLabel>

TfmMain *fmMain = nullptr;

namespace {
const QString Section102070 = QStringLiteral("102070");
}

TfmMain::TfmMain(TdmPenwick &dataModule, QWidget *parent)
    : QMainWindow(parent)
    , RzFormState1(this, dataModule.RzRegIniFile1, QStringLiteral("MainForm"))
    , RzPropertyStore1(dataModule.RzRegIniFile1, QStringLiteral("MainFormFlags"))
    , ui(std::make_unique<Ui::TfmMain>())
    , m_dataModule(dataModule)
{
    ui->setupUi(this);
    createStatusPanes();

    // The form-state check runs first; a failure there skips FormCreate.
    if (Application::guard([this] { RzFormState1.CreateCheck(); }))
        Application::guard([this] { FormCreate(); });
}

TfmMain::~TfmMain() = default;

void TfmMain::createStatusPanes()
{
    sbarCopyright = new QLabel(this);
    sbarCopyright->setObjectName(QStringLiteral("sbarCopyright"));
    sbarChapterTitle = new QLabel(this);
    sbarChapterTitle->setObjectName(QStringLiteral("sbarChapterTitle"));
    ui->sbarMain->addWidget(sbarCopyright, 1);
    ui->sbarMain->addPermanentWidget(sbarChapterTitle);
}

void TfmMain::FormCreate()
{
    IniFile &ini = m_dataModule.RzRegIniFile1;
    F102070Height = ini.ReadInteger(Section102070, QStringLiteral("Height"), 800);
    F102070Width = ini.ReadInteger(Section102070, QStringLiteral("Width"), 914);
    F102070Top = ini.ReadInteger(Section102070, QStringLiteral("Left"), 10);
    F102070Left = ini.ReadInteger(Section102070, QStringLiteral("Top"), 10);
    RzPropertyStore1.Load();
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
    IniFile &ini = m_dataModule.RzRegIniFile1;
    closeStep([&] {
        ini.WriteInteger(Section102070, QStringLiteral("Height"), F102070Height);
        ini.WriteInteger(Section102070, QStringLiteral("Width"), F102070Width);
        ini.WriteInteger(Section102070, QStringLiteral("Left"), F102070Top);
        ini.WriteInteger(Section102070, QStringLiteral("Top"), F102070Left);
    });
    closeStep([this] { RzPropertyStore1.Save(); });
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
