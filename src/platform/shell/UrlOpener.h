#pragma once

#include "platform/app/Exception.h"

#include <QUrl>
#include <functional>

// A web address the desktop could not open.
PENWICK_DECLARE_EXCEPTION(EUrlOpenError, Exception)

// Hands a web address to the desktop's URL handler, which opens it in the
// user's default browser. Tests replace the handler with a function of their
// own to see the addresses without starting a browser.
class UrlOpener
{
public:
    using Handler = std::function<bool(const QUrl &url)>;

    UrlOpener() = delete;

    // Opens the address. When the desktop does not take it (no browser is
    // set up), raises EUrlOpenError with one message that names the address,
    // so the user can copy it into a browser.
    static void Open(const QUrl &url);

    // True when the desktop accepted the address; nothing is shown.
    static bool OpenUrl(const QUrl &url);

    // Replaces the desktop's handler; an empty function puts it back.
    static void SetHandler(Handler handler);

private:
    static Handler &handler();
};
