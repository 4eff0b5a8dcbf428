#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

// The application object and its one application-level error handler.
//
// Every failure inside an event handler ends here: handlers run their work
// through guard(), and notify() is the last net for anything that still gets
// out of a handler, so no exception ever unwinds through a Qt frame. The
// handler shows the message in an error box titled with the program's title
// and the program goes on.
class Application : public QApplication
{
    Q_OBJECT

public:
    using ErrorSink = std::function<void(const QString &title, const QString &message)>;

    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The title of error boxes: the executable's name without its extension,
    // lower case after its first letter, which keeps its case ("penwick" stays
    // "penwick", "PENWICK.BIN" gives "Penwick").
    static QString errorTitle();
    // The same title for a given executable path.
    static QString titleOf(const QString &executablePath);

    // Shows the message of the exception in flight (or of `error`) and returns.
    static void handleException(std::exception_ptr error);
    static void handleException(const std::exception &error);

    // Runs `work`, routing any exception to the application-level handler.
    // Returns false when `work` failed.
    static bool guard(const std::function<void()> &work);

    // Where handled errors are shown; tests replace it to record them.
    // Passing an empty function restores the message box.
    static void setErrorSink(ErrorSink sink);
    // While set, the message box's place is taken by a line on the standard
    // error stream: the program is closing on a signal, and nobody may be
    // there to answer a box (a logout, a shutdown).
    static void setUnattended(bool unattended);

    static QString messageOf(const std::exception &error);

    // The kind and message of any failure: our own exceptions name their
    // class, others are "Exception"; a non-standard one is "Unknown error.".
    struct ErrorDescription
    {
        QString kind;
        QString message;
    };
    static ErrorDescription describe(std::exception_ptr error);

private:
    static ErrorSink &sink();
    static bool s_unattended;
};
