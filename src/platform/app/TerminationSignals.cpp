#include "platform/app/TerminationSignals.h"

#include "platform/app/Application.h"

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = { SIGTERM, SIGINT, SIGHUP };
// How soon a program with nothing to close yet is asked again.
constexpr int kRetryMs = 50;

// Written by the handler: only a lock-free atomic is safe there.
std::atomic<int> s_noted { 0 };
static_assert(std::atomic<int>::is_always_lock_free);
int s_pipe[2] = { -1, -1 };

void setDefaultAction(int signal)
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

// Async-signal-safe calls only: a lock-free atomic, sigemptyset, sigaction,
// raise, write.
extern "C" void onTerminationSignal(int signal)
{
    int none = 0;
    if (!s_noted.compare_exchange_strong(none, signal)) {
        // Asked again while closing: the close takes too long for whoever
        // sends it. Delivered with the default action as this handler ends.
        setDefaultAction(signal);
        raise(signal);
        return;
    }
    const int savedErrno = errno;
    const char byte = char(signal);
    // A full pipe already wakes the reader.
    [[maybe_unused]] const ssize_t written = write(s_pipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(CloseProgram closeProgram, QObject *parent)
    : QObject(parent)
    , m_closeProgram(std::move(closeProgram))
{
    if (s_pipe[0] < 0)
        return;
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::noted);
}

TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::Install()
{
    if (s_pipe[0] >= 0)
        return;
    // Without a pipe the signals keep their default action.
    if (pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        s_pipe[0] = s_pipe[1] = -1;
        return;
    }
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    // One handler at a time, so the first signal is noted before a second
    // one is looked at.
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) {
        struct sigaction before = {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

int TerminationSignals::Received()
{
    return s_noted.load();
}

void TerminationSignals::EndBy(int signal)
{
    std::fflush(nullptr);
    setDefaultAction(signal);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal);
}

void TerminationSignals::Forget()
{
    s_noted.store(0);
}

void TerminationSignals::noted()
{
    char bytes[16];
    while (read(s_pipe[0], bytes, sizeof bytes) > 0) { }
    if (m_acted || Received() == 0)
        return;
    Application::setUnattended(true);
    // The innermost first: a menu or pop-up, then the modal windows from the
    // top. Each is closed as the user closes it; one that refuses is hidden,
    // which ends its modal loop all the same. The loops unwind once this
    // returns to them.
    // Bounded, in case a window keeps coming back.
    for (int guard = 0; guard < 100; ++guard) {
        QPointer<QWidget> open = QApplication::activePopupWidget();
        if (!open)
            open = QApplication::activeModalWidget();
        if (!open)
            break;
        open->close();
        if (open && open->isVisible())
            open->hide();
    }
    if (m_closeProgram())
        m_acted = true;
    else
        QTimer::singleShot(kRetryMs, this, &TerminationSignals::noted);
}
