#include "platform/shell/UrlOpener.h"

#include <QDesktopServices>

void UrlOpener::Open(const QUrl &url)
{
    if (OpenUrl(url))
        return;
    throw EUrlOpenError(QStringLiteral("No web browser could be started for this page.\n"
                                       "To see it, open this address in a web browser:\n\n%1")
                            .arg(url.toString()));
}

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
