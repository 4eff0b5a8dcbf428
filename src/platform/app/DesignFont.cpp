#include "platform/app/DesignFont.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QThread>

namespace {

QFont makeDesignFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

void RegisterDesignFonts()
{
    static const bool registered = [] {
        if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
            return true;
        for (const char *file :
            { "/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf" }) {
            const QString path = QString::fromLatin1(file);
            if (QFile::exists(path))
                QFontDatabase::addApplicationFont(path);
        }
        return true;
    }();
    Q_UNUSED(registered);

    // On the user-interface thread the design font also becomes the
    // application's font. Every widget without a font of its own then draws
    // in Tahoma: one made before the registration, and one that a parent's
    // font does not reach because a style sheet lies between them.
    const auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return;
    static bool applied = false;
    if (!applied) {
        applied = true;
        QApplication::setFont(makeDesignFont(11, false));
    }
}

QFont DesignFont(int pixelSize, bool bold)
{
    RegisterDesignFonts();
    return makeDesignFont(pixelSize, bold);
}
