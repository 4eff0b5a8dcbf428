#pragma once

#include <QDialog>
#include <memory>

class UrlLabel;
namespace Ui {
class TfrmAbout;
}

// The about box: the logo, the copyright line, links to the maker's other
// products and web site, and a Close button. It is made once, hidden, and
// shown modally; every showing centres it on the main window's client-sized
// rectangle and refreshes the copyright line. The links open themselves.
class TfrmAbout : public QDialog
{
    Q_OBJECT

public:
    // `mainWindow` is the window the box centres on and belongs to.
    explicit TfrmAbout(QWidget *mainWindow = nullptr);
    ~TfrmAbout() override;

    void FormShow();
    void RzButton1Click();

    // Half of a size difference, truncated toward zero (-5 gives -2).
    static int HalfDifference(int mainSize, int ownSize) { return (mainSize - ownSize) / 2; }

    UrlLabel *RzURLLabel1 = nullptr;
    UrlLabel *RzURLLabel2 = nullptr;
    UrlLabel *RzURLLabel4 = nullptr;

    // Runs FormShow before every showing.
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows the logo with the device pixels of the box's screen.
    void showLogo();

    std::unique_ptr<Ui::TfrmAbout> ui;
};

extern TfrmAbout *frmAbout;
