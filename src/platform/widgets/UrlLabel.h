#pragma once

#include <QColor>
#include <QLabel>

// A label that stands for a web address: underlined, in its link colour, with a
// pointing-hand cursor. A click hands the address (or the caption when the
// address is blank) to the desktop through UrlOpener; once the desktop has
// opened it, the label turns to its visited colour and keeps it for its
// lifetime. When it cannot, the application-level handler shows the address.
class UrlLabel : public QLabel
{
    Q_OBJECT

public:
    explicit UrlLabel(QWidget *parent = nullptr);

    QString URL() const { return m_url; }
    void SetURL(const QString &url) { m_url = url; }

    QColor FontColor() const { return m_fontColor; }
    void SetFontColor(const QColor &color);
    QColor VisitedColor() const { return m_visitedColor; }
    void SetVisitedColor(const QColor &color);
    bool Visited() const { return m_visited; }

    // Opens the address as a click does, without waiting for the desktop.
    void Open();

protected:
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyColor();

    QString m_url;
    QColor m_fontColor = QColor(0, 0, 255);
    QColor m_visitedColor = QColor(128, 0, 128);
    bool m_visited = false;
    bool m_pressed = false;
};
