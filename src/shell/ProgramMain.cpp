#include "shell/ProgramMain.h"

#include "platform/app/Application.h"
#include "shell/ApplicationInfo.h"
#include "shell/TdmPenwick.h"
#include "shell/TfmMain.h"
#include "shell/TfrmAbout.h"

#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <memory>

namespace {

// The last-chance box for a failure that leaves start-up: it names the
// error's kind and gives its message.
void ShowApplicationError(std::exception_ptr error)
{
    const Application::ErrorDescription failure = Application::describe(error);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Application Error"),
        QStringLiteral("Exception %1 in module %2.\n%3")
            .arg(failure.kind, QCoreApplication::applicationName(), failure.message),
        QMessageBox::Ok);
    box.exec();
}

// One icon for every window: the main window, the about box, the boxes. The
// picture comes in the sizes window managers ask for; a single 256 x 256 one
// is more than an X11 window property carries.
QIcon ApplicationIcon()
{
    const QPixmap picture(QStringLiteral(":/pictures/penwick.png"));
    QIcon icon;
    for (const int size : { 16, 24, 32, 48, 64, 128 })
        icon.addPixmap(picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return icon;
}

} // namespace

int ProgramMain(int argc, char **argv)
{
    TAppInfo::Initialize();

    Application app(argc, argv);
    app.setQuitOnLastWindowClosed(true);
    QApplication::setWindowIcon(ApplicationIcon());

    std::unique_ptr<TdmPenwick> dataModule;
    try {
        dataModule = std::make_unique<TdmPenwick>();
    } catch (...) {
        ShowApplicationError(std::current_exception());
        return 1;
    }
    dmPenwick = dataModule.get();
    Application::guard([&] { dataModule->DataModuleCreate(); });

    auto mainWindow = std::make_unique<TfmMain>(*dataModule);
    fmMain = mainWindow.get();
    auto aboutBox = std::make_unique<TfrmAbout>(mainWindow.get());
    frmAbout = aboutBox.get();

    mainWindow->ShowMainWindow();
    const int result = app.exec();

    // Destruction in reverse order of creation: the chapter frame, the about
    // box, the calculator frame, the main window, the data module. Nothing
    // writes settings here.
    mainWindow->ReleaseChaptersFrame();
    frmAbout = nullptr;
    aboutBox.reset();
    mainWindow->ReleaseResourceFrame();
    fmMain = nullptr;
    mainWindow.reset();
    Application::guard([&] { dataModule->DataModuleDestroy(); });
    dmPenwick = nullptr;
    dataModule.reset();
    return result;
}
