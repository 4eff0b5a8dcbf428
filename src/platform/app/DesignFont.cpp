#include "platform/app/DesignFont.h"

#include "platform/app/EmboldenedFont.h"
#include "platform/app/FontFiles.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QThread>

namespace {

const QString Tahoma = QStringLiteral("Tahoma");
const QString EmboldenedTahoma = QStringLiteral("Tahoma Emboldened");

// Registers the fonts once; true when the emboldened family is known.
bool registerFonts()
{
    static const bool emboldened = [] {
        QFile file(QString::fromLatin1(FontFiles::Tahoma));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray tahoma = file.readAll();
        if (!QFontDatabase::families().contains(Tahoma))
            QFontDatabase::addApplicationFontFromData(tahoma);
        const QByteArray thickened = EmboldenedTrueType(
            tahoma, SyntheticBoldStrength, EmboldenedTahoma, QStringLiteral("Tahoma-Bold"));
        const int id
            = thickened.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(thickened);
        return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(EmboldenedTahoma);
    }();
    return emboldened;
}

QFont makeDesignFont(int pixelSize, bool bold)
{
    QFont font(Tahoma);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return DrawnFont(font);
}

} // namespace

void RegisterDesignFonts()
{
    registerFonts();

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

bool DrawsEmboldened(const QString &family, int weight)
{
    return weight >= QFont::DemiBold && family.compare(Tahoma, Qt::CaseInsensitive) == 0
        && registerFonts();
}

QFont DrawnFont(const QFont &font)
{
    if (!DrawsEmboldened(font.family(), font.weight()))
        return font;
    QFont drawn = font;
    drawn.setFamily(EmboldenedTahoma);
    // The face is bold already: no synthetic bold on top of it.
    drawn.setWeight(QFont::Normal);
    return drawn;
}

QString EmboldenedTahomaFamily()
{
    return EmboldenedTahoma;
}
