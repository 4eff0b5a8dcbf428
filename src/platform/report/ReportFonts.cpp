#include "platform/report/ReportFonts.h"

#include "platform/app/DesignFont.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>

namespace {

const QString LiberationSans = QStringLiteral("Liberation Sans");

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
        return true;
    }();
    Q_UNUSED(done);
}

QString ReportFontFamily(const QString &family)
{
    if (family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return LiberationSans;
    return family;
}
