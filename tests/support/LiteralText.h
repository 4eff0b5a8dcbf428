#pragma once

// Whether a label shows a text as written rather than reading it as markup.
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace LiteralText {

// A text that reads very differently as markup: a bold word and a picture,
// 400 pixels high, that is written into `folder` for it.
inline QString Hostile(const QString &folder)
{
    const QString picture = QDir(folder).filePath(QStringLiteral("tall.png"));
    QImage image(8, 400, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_TRUE(image.save(picture));
    return QStringLiteral("<b>x</b> <img src=\"%1\">").arg(picture);
}

// As written, the label needs a few lines at most, and on one line (unless it
// wraps) at least its characters' width; read as markup it shows a bold "x"
// beside a picture 400 pixels high.
inline ::testing::AssertionResult ShowsAsWritten(const QLabel &label)
{
    const QSize needed = label.sizeHint();
    const int written = QFontMetrics(label.font()).horizontalAdvance(label.text());
    if ((label.wordWrap() || needed.width() >= written) && needed.height() < 100)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << label.objectName().toStdString() << " needs " << needed.width() << " x "
        << needed.height() << " pixels for a text " << written << " pixels wide as written";
}

// The same for a text box: it holds the text as written, a few lines high,
// rather than a bold "x" beside a picture 400 pixels high.
inline ::testing::AssertionResult ShowsAsWritten(const QTextEdit &text, const QString &written)
{
    const qreal height = text.document()->size().height();
    if (text.toPlainText() == written && height < 100)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << text.objectName().toStdString() << " holds \"" << text.toPlainText().toStdString()
        << "\", " << height << " pixels high";
}

} // namespace LiteralText
