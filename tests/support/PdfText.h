#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Reads a PDF file back with poppler's command-line tools. Every run has a
// bound; a tool that fails or hangs gives an empty result.
namespace PdfText {

inline QString run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        return QString();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of page `page` (from 1) in reading order, runs of blanks and line
// breaks made single spaces.
inline QString page(const QString &pdf, int page)
{
    const QString text = run(QStringLiteral("pdftotext"),
        { QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
            QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-") });
    return text.simplified();
}

// A value of pdfinfo ("Pages", "Page size"), or empty.
inline QString info(const QString &pdf, const QString &key)
{
    const QString text = run(QStringLiteral("pdfinfo"), { pdf });
    const QRegularExpression line(
        QStringLiteral("^%1:\\s*(.*)$").arg(QRegularExpression::escape(key)),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(text);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

inline int pageCount(const QString &pdf)
{
    return info(pdf, QStringLiteral("Pages")).toInt();
}

// The names of the fonts embedded in the file (pdffonts' first column).
inline QStringList embeddedFonts(const QString &pdf)
{
    QStringList names;
    const QStringList lines = run(QStringLiteral("pdffonts"), { pdf }).split(QLatin1Char('\n'));
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList columns = lines[i].simplified().split(QLatin1Char(' '));
        if (columns.size() > 4 && lines[i].contains(QStringLiteral(" yes ")))
            names << columns.first();
    }
    return names;
}

} // namespace PdfText
