#include "platform/app/DesignFont.h"

#include "platform/app/FontFiles.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QThread>
#include <QtEndian>
#include <cstring>

namespace {

const QString Tahoma = QStringLiteral("Tahoma");
const QString EmboldenedTahoma = QStringLiteral("Tahoma Emboldened");

void append16(QByteArray &out, quint16 value)
{
    out.append(char(value >> 8));
    out.append(char(value & 0xff));
}

// A copy of a TrueType font whose naming table is replaced by one naming it
// `family` (style Regular) with the PostScript name `postScript`. The new
// table is appended and the table directory pointed at it; the glyphs are
// untouched. Empty when the data is not a font this can handle.
QByteArray renamedFont(const QByteArray &font, const QString &family, const QString &postScript)
{
    if (font.size() < 12)
        return {};
    const auto *data = reinterpret_cast<const uchar *>(font.constData());
    const int tables = qFromBigEndian<quint16>(data + 4);
    if (font.size() < 12 + 16 * tables)
        return {};

    const std::pair<quint16, QString> names[]
        = { { 1, family }, { 2, QStringLiteral("Regular") }, { 4, family }, { 6, postScript } };
    QByteArray table;
    QByteArray strings;
    append16(table, 0); // format
    append16(table, quint16(std::size(names))); // count
    append16(table, quint16(6 + 12 * std::size(names))); // string storage offset
    for (const auto &[id, text] : names) {
        QByteArray utf16;
        for (const QChar c : text)
            append16(utf16, c.unicode());
        append16(table, 3); // Windows
        append16(table, 1); // Unicode BMP
        append16(table, 0x0409); // English (United States)
        append16(table, id);
        append16(table, quint16(utf16.size()));
        append16(table, quint16(strings.size()));
        strings += utf16;
    }
    table += strings;

    QByteArray out = font;
    while (out.size() % 4 != 0)
        out.append('\0');
    const auto offset = quint32(out.size());
    out += table;
    bool found = false;
    for (int i = 0; i < tables; ++i) {
        uchar *record = reinterpret_cast<uchar *>(out.data()) + 12 + 16 * i;
        if (std::memcmp(record, "name", 4) == 0) {
            qToBigEndian<quint32>(offset, record + 8);
            qToBigEndian<quint32>(quint32(table.size()), record + 12);
            found = true;
        }
    }
    return found ? out : QByteArray();
}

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
        const QByteArray renamed
            = renamedFont(tahoma, EmboldenedTahoma, QStringLiteral("Tahoma-Bold"));
        const int id = renamed.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(renamed);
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
    // Qt emboldens a regular face only for a request of Bold or heavier.
    drawn.setWeight(QFont::Bold);
    return drawn;
}

QString EmboldenedTahomaFamily()
{
    return EmboldenedTahoma;
}
