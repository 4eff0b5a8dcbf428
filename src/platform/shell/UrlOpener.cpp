#include "platform/shell/UrlOpener.h"

#include "platform/app/Application.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

namespace {

using Done = std::function<void(bool opened)>;

// Runs xdg-open for the address and calls `done` once with how it ended.
// QDesktopServices starts xdg-open detached and never learns its exit status,
// so xdg-open is run here; without it on PATH, QDesktopServices tries the
// desktop's other ways and answers only whether one started.
void launch(const QUrl &url, Done done)
{
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (launcher.isEmpty()) {
        done(QDesktopServices::openUrl(url));
        return;
    }
    // No parent: a launcher still running when the program ends (xdg-open
    // waits for some browsers) is left to go on, with the browser it runs,
    // instead of being killed with its QProcess.
    auto *process = new QProcess;
    process->setProgram(launcher);
    process->setArguments({ url.toString(QUrl::FullyEncoded) });
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    auto report = std::make_shared<Done>(std::move(done));
    QObject::connect(process, &QProcess::finished, process,
        [process, report](int exitCode, QProcess::ExitStatus status) {
            process->deleteLater();
            (*report)(status == QProcess::NormalExit && exitCode == 0);
        });
    // A process that started ends in finished (a crash too); one that never
    // started is reported here only.
    QObject::connect(process, &QProcess::errorOccurred, process,
        [process, report](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            process->deleteLater();
            (*report)(false);
        });
    process->start();
}

} // namespace

void UrlOpener::Open(const QUrl &url, const std::function<void()> &opened)
{
    const Done done = [url, opened](bool ok) {
        if (!ok) {
            Application::handleException(
                EUrlOpenError(QStringLiteral("No web browser could be started for this page.\n"
                                             "To see it, open this address in a web browser:\n\n%1")
                                  .arg(url.toString())));
        } else if (opened) {
            Application::guard(opened);
        }
    };
    if (const Handler &replaced = handler())
        done(replaced(url));
    else
        launch(url, done);
}

void UrlOpener::SetHandler(Handler newHandler)
{
    handler() = std::move(newHandler);
}

UrlOpener::Handler &UrlOpener::handler()
{
    static Handler current;
    return current;
}
