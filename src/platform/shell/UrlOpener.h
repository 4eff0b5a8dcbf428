#pragma once

#include "platform/app/Exception.h"

#include <QUrl>
#include <functional>

// A web address the desktop could not open.
PENWICK_DECLARE_EXCEPTION(EUrlOpenError, Exception)

// Hands a web address to the desktop's launcher (xdg-open), which opens it in
// the user's default browser. The launcher runs as a process of its own and
// the user-interface thread never waits for it; how it ends is reported on
// that thread. Tests replace the launcher with a function of their own to see
// the addresses without starting one.
class UrlOpener
{
public:
    // A stand-in launcher: true when it took the address.
    using Handler = std::function<bool(const QUrl &url)>;

    UrlOpener() = delete;

    // Starts the launcher and returns at once. When it cannot be started or
    // ends with a failure (no browser it can use), the application-level
    // handler shows EUrlOpenError with one message that names the address,
    // so the user can copy it into a browser; when it succeeds, `opened`
    // runs. Either happens once, on the user-interface thread, possibly
    // before Open returns.
    static void Open(const QUrl &url, const std::function<void()> &opened = {});

    // Replaces the desktop's launcher; an empty function puts it back.
    static void SetHandler(Handler handler);

private:
    static Handler &handler();
};
