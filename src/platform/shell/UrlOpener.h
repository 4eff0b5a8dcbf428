#pragma once

#include <QUrl>
#include <functional>

// Hands a web address to the desktop's URL handler, which opens it in the
// user's default browser. Tests replace the handler with a function of their
// own to see the addresses without starting a browser.
class UrlOpener
{
public:
    using Handler = std::function<bool(const QUrl &url)>;

    UrlOpener() = delete;

    // True when the desktop accepted the address; callers that do not care
    // ignore the result, and nothing is shown on a failure.
    static bool OpenUrl(const QUrl &url);

    // Replaces the desktop's handler; an empty function puts it back.
    static void SetHandler(Handler handler);

private:
    static Handler &handler();
};
