/*
 * Prepares fonts for report output. RegisterReportFonts loads the design fonts and the Liberation
 * Sans files once per process and maps the family Arial onto Liberation Sans. Both other functions
 * call it first, so they can be used in any order. ReportFont rewrites a single layout font.
 * UseReportFonts walks a rich-text document and points the runs that DrawsEmboldened picks at the
 * emboldened Tahoma family.
 */
#include "platform/report/ReportFonts.h"

#include "platform/app/DesignFont.h"
#include "platform/app/FontFiles.h"

#include <QFile>
#include <QFontDatabase>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace {

const QString LiberationSans = QStringLiteral("Liberation Sans");

} // namespace

void RegisterReportFonts()
{
    // The static local is initialised by the first call only, and C++ makes that initialisation
    // happen once even with concurrent callers, so every later call does nothing.
    static const bool done = [] {
        RegisterDesignFonts();
        // Loaded by file even where fontconfig lists them, so the PDF writer
        // has the font file to embed.
        for (const char *file : FontFiles::LiberationSans) {
            const QString path = QString::fromLatin1(file);
            // Files that are not present are skipped without error, and the Arial substitution
            // below is still installed.
            if (QFile::exists(path))
                QFontDatabase::addApplicationFont(path);
        }
        // The substitution lets text that asks for Arial by family draw with Liberation Sans, even
        // where ReportFont is not applied.
        QFont::insertSubstitution(QStringLiteral("Arial"), LiberationSans);
        return true;
    }();
    // Q_UNUSED only silences the unused-variable warning; the work is done by the lambda's side
    // effects.
    Q_UNUSED(done);
}

QFont ReportFont(const QFont &layoutFont)
{
    RegisterReportFonts();
    // The compare ignores case, so "arial" or "ARIAL" also map. The copy keeps the size, weight,
    // style and other attributes and swaps only the family.
    if (layoutFont.family().compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0) {
        QFont font = layoutFont;
        font.setFamily(LiberationSans);
        return font;
    }
    return DrawnFont(layoutFont);
}

void UseReportFonts(QTextDocument &document)
{
    RegisterReportFonts();
    const QFont defaultFont = document.defaultFont();
    // Ranges first: changing formats while walking the fragments would
    // split and merge the fragments being walked.
    std::vector<std::pair<int, int>> ranges;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // A fragment without a family or weight of its own takes them from the document's
            // default font, so plain runs in a document whose default is bold Tahoma are caught
            // too.
            const QStringList families = format.fontFamilies().toStringList();
            const QString family = families.isEmpty() ? defaultFont.family() : families.first();
            const int weight = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight()
                                                                           : defaultFont.weight();
            if (DrawsEmboldened(family, weight))
                ranges.emplace_back(fragment.position(), fragment.length());
        }
    }
    QTextCharFormat emboldened;
    emboldened.setFontFamilies(QStringList { EmboldenedTahomaFamily() });
    emboldened.setFontWeight(QFont::Normal);
    // mergeCharFormat applies only the family and weight set on emboldened, so each range keeps
    // its size, colour and other character properties.
    QTextCursor cursor(&document);
    for (const auto &[position, length] : ranges) {
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(emboldened);
    }
}
