#include "shell/ProgramMain.h"

#include "platform/app/Application.h"
#include "platform/app/DesignFont.h"
#include "platform/app/TerminationSignals.h"
#include "shell/ApplicationInfo.h"
#include "shell/TdmPenwick.h"
#include "shell/TfmMain.h"
#include "shell/TfrmAbout.h"

#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QThread>
#include <future>
#include <memory>
#include <vector>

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
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// One icon for every window: the main window, the about box, the boxes. The
// pictures are the installed icon's, drawn in each size window managers ask
// for (not the 256 x 256 one, which is more than an X11 window property
// carries). They are decoded on a worker thread, off the way to the first
// window, and set for the whole application when ready; windows made before
// then take the icon up at that moment.
class ApplicationIconLoader
{
public:
    ApplicationIconLoader()
        : m_thread(QThread::create([this] {
            for (const int size : { 16, 24, 32, 48, 64, 128 })
                m_images.emplace_back(
                    QStringLiteral(":/pictures/hicolor/%1x%1/apps/penwick.png").arg(size));
        }))
    {
        // Delivered through a context that dies with the loader.
        QObject::connect(m_thread.get(), &QThread::finished, &m_context, [this] {
            QIcon icon;
            for (const QImage &image : m_images)
                icon.addPixmap(QPixmap::fromImage(image));
            QApplication::setWindowIcon(icon);
        });
        m_thread->start();
    }
    ~ApplicationIconLoader() { m_thread->wait(); }
    ApplicationIconLoader(const ApplicationIconLoader &) = delete;
    ApplicationIconLoader &operator=(const ApplicationIconLoader &) = delete;

private:
    std::vector<QImage> m_images; // written only by the worker until it finishes
    QObject m_context;
    std::unique_ptr<QThread> m_thread;
};

// Brings the program up, runs it and takes it down; returns the exit code.
// `closedOnSignal` tells whether a termination signal asked for the close.
int RunProgram(int argc, char **argv, bool &closedOnSignal)
{
    TAppInfo::Initialize();
    // Qt takes the first thread that asks for its thread data as the main
    // thread: this one asks before any worker starts.
    QThread::currentThread();
    // The login's password hash is started while the application object comes
    // up; the session's connect, in its usual place, then finds it done.
    auto loginAhead = std::async(std::launch::async, &TdmPenwick::StartLoginAhead);

    Application app(argc, argv);
    app.setQuitOnLastWindowClosed(true);
    // A termination signal closes the main window as the user closes it,
    // once the window is shown.
    bool shown = false;
    const TerminationSignals termination([&shown] {
        if (!shown)
            return false;
        fmMain->close();
        QCoreApplication::quit();
        return true;
    });
    const ApplicationIconLoader icon;
    // The design font's file is read meanwhile; its first user waits for it.
    auto designFonts = std::async(std::launch::async, &RegisterDesignFonts);

    loginAhead.wait();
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

    // A signal during start-up: there is no session to keep yet, so the window
    // is never shown and nothing is written.
    int result = 0;
    if (TerminationSignals::Received() == 0) {
        mainWindow->ShowMainWindow();
        shown = true;
        result = app.exec();
    }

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
    // A signal noted after the user's close changes nothing.
    closedOnSignal = !shown || termination.Acted();
    return result;
}

} // namespace

int ProgramMain(int argc, char **argv)
{
    // First of all, so that no signal finds the default action meanwhile.
    TerminationSignals::Install();
    bool closedOnSignal = false;
    const int result = RunProgram(argc, argv, closedOnSignal);
    // Everything is down: whoever sent the signal learns that it ended the
    // program, as with any program it ends.
    if (closedOnSignal)
        TerminationSignals::EndBy(TerminationSignals::Received());
    return result;
}
