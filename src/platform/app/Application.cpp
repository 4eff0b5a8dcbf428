#include "platform/app/Application.h"

#include "platform/app/DesignFont.h"
#include "platform/app/Exception.h"

#include <QFileInfo>
#include <QMessageBox>

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handleException(std::current_exception());
        return false;
    }
}

QString Application::errorTitle()
{
    const QString title = titleOf(QCoreApplication::applicationFilePath());
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

QString Application::titleOf(const QString &executablePath)
{
    const QString name = QFileInfo(executablePath).completeBaseName();
    return name.left(1) + name.mid(1).toLower();
}

QString Application::messageOf(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const Exception *>(&error))
        return own->message();
    return QString::fromLocal8Bit(error.what());
}

Application::ErrorDescription Application::describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception &e) {
        return { e.className(), e.message() };
    } catch (const std::exception &e) {
        return { QStringLiteral("Exception"), messageOf(e) };
    } catch (...) {
        return { QStringLiteral("Exception"), QStringLiteral("Unknown error.") };
    }
}

void Application::handleException(std::exception_ptr error)
{
    sink()(errorTitle(), describe(error).message);
}

void Application::handleException(const std::exception &error)
{
    sink()(errorTitle(), messageOf(error));
}

bool Application::guard(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (...) {
        handleException(std::current_exception());
        return false;
    }
}

void Application::setErrorSink(ErrorSink newSink)
{
    sink() = std::move(newSink);
}

Application::ErrorSink &Application::sink()
{
    static ErrorSink current;
    if (!current) {
        current = [](const QString &title, const QString &message) {
            // In the design font, as every other window of the program. The
            // message is plain text, whatever it holds (paths, addresses),
            // and can be selected and copied.
            QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok,
                QApplication::activeWindow());
            box.setFont(DesignFont());
            // Messages quote file names, addresses and files' text: shown
            // as written, never as markup, and selectable for copying.
            box.setTextFormat(Qt::PlainText);
            box.setTextInteractionFlags(Qt::TextSelectableByMouse);
            box.exec();
        };
    }
    return current;
}
