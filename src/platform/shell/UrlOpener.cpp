#include "platform/shell/UrlOpener.h"

#include <QDesktopServices>

bool UrlOpener::OpenUrl(const QUrl &url)
{
    return handler()(url);
}

void UrlOpener::SetHandler(Handler newHandler)
{
    handler() = std::move(newHandler);
}

UrlOpener::Handler &UrlOpener::handler()
{
    static Handler current;
    if (!current)
        current = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return current;
}
