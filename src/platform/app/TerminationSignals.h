#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// The termination signals SIGTERM, SIGINT and SIGHUP (a desktop logout, a
// system shutdown, Ctrl+C, a closed terminal) turned into the close the user
// makes.
//
// Threads and order: Install(), the first thing the program does, sets
// handlers that note the first signal and write a byte into a pipe, and do
// nothing else: only async-signal-safe calls are allowed there. The object,
// made on the user-interface thread once the application object exists,
// reads the pipe through a socket notifier, so a signal is acted on by
// whatever event loop runs then, the main one, a modal dialog's or a menu's.
// It closes the open menus and pop-ups and the modal windows, the innermost
// first and each as the user closes it (their own close handlers run), then
// calls the program's close. From then on handled errors go to the standard
// error stream, as nobody may be there to answer a box. A signal noted while
// no event loop runs (during start-up, or after the main loop has ended)
// waits in the pipe; the program asks Received() where it must.
//
// A second signal, once one has been noted, ends the process at once by that
// signal's default action.
//
// Signals ignored when the program started (nohup, a background job) stay
// ignored. No signal is blocked, and the pipe is closed on exec, so programs
// started from here inherit neither.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    // Closes the program as the user does, after the windows above its main
    // window have closed; false while there is nothing to close yet (during
    // start-up), and it is asked again shortly, from whatever loop runs then.
    using CloseProgram = std::function<bool()>;

    explicit TerminationSignals(CloseProgram closeProgram, QObject *parent = nullptr);
    ~TerminationSignals() override;

    // Sets the handlers. Once per process, before any thread or window is
    // made; later calls do nothing.
    static void Install();
    // The first signal noted, or 0.
    static int Received();
    // Ends the process by `signal`'s default action, as if it had never been
    // caught, so whoever sent it (a shell, a session manager) sees the
    // program ended by it.
    [[noreturn]] static void EndBy(int signal);
    // Tests: the signal noted is forgotten, so the next one is the first.
    static void Forget();

    // Whether a signal has had this object close the program.
    bool Acted() const { return m_acted; }

private:
    void noted();

    CloseProgram m_closeProgram;
    QSocketNotifier *m_notifier = nullptr;
    bool m_acted = false;
};
