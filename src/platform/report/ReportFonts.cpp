#include "platform/report/ReportFonts.h"

#include "platform/app/DesignFont.h"

#include <QFile>
#include <QFontDatabase>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtEndian>
#include <cstring>
#include <vector>

namespace {

const QString LiberationSans = QStringLiteral("Liberation Sans");
const QString Tahoma = QStringLiteral("Tahoma");
const QString EmboldenedTahoma = QStringLiteral("Tahoma Emboldened");
const char *const TahomaFile = "/usr/share/wine/fonts/tahoma.ttf";

bool &emboldenedAvailable()
{
    static bool available = false;
    return available;
}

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

bool isBold(const QFont &font)
{
    return font.weight() >= QFont::DemiBold;
}

} // namespace

void RegisterReportFonts()
{
    static const bool done = [] {
        RegisterDesignFonts();
        // Loaded by file even where fontconfig lists them, so the PDF writer
        // has the font file to embed.
        for (const char *file : { "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                 "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
                 "/usr/share/fonts/truetype/liberation/LiberationSans-Italic.ttf",
                 "/usr/share/fonts/truetype/liberation/LiberationSans-BoldItalic.ttf" }) {
            const QString path = QString::fromLatin1(file);
            if (QFile::exists(path))
                QFontDatabase::addApplicationFont(path);
        }
        QFont::insertSubstitution(QStringLiteral("Arial"), LiberationSans);

        QFile tahoma(QString::fromLatin1(TahomaFile));
        if (tahoma.open(QIODevice::ReadOnly)) {
            const QByteArray renamed
                = renamedFont(tahoma.readAll(), EmboldenedTahoma, QStringLiteral("Tahoma-Bold"));
            const int id
                = renamed.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(renamed);
            emboldenedAvailable()
                = id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(EmboldenedTahoma);
        }
        return true;
    }();
    Q_UNUSED(done);
}

QFont ReportFont(const QFont &layoutFont)
{
    RegisterReportFonts();
    QFont font = layoutFont;
    const QString family = layoutFont.family();
    if (family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        font.setFamily(LiberationSans);
    else if (emboldenedAvailable() && isBold(layoutFont)
        && family.compare(Tahoma, Qt::CaseInsensitive) == 0)
        font.setFamily(EmboldenedTahoma);
    return font;
}

void UseReportFonts(QTextDocument &document)
{
    RegisterReportFonts();
    if (!emboldenedAvailable())
        return;
    const QString defaultFamily = document.defaultFont().family();
    // Ranges first: changing formats while walking the fragments would
    // split and merge the fragments being walked.
    std::vector<std::pair<int, int>> ranges;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QStringList families = format.fontFamilies().toStringList();
            const QString family = families.isEmpty() ? defaultFamily : families.first();
            if (format.fontWeight() >= QFont::DemiBold
                && family.compare(Tahoma, Qt::CaseInsensitive) == 0)
                ranges.emplace_back(fragment.position(), fragment.length());
        }
    }
    QTextCharFormat emboldened;
    emboldened.setFontFamilies(QStringList { EmboldenedTahoma });
    QTextCursor cursor(&document);
    for (const auto &[position, length] : ranges) {
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(emboldened);
    }
}
