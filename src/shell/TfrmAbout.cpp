#include "shell/TfrmAbout.h"

#include "platform/app/Application.h"
#include "platform/app/DesignFont.h"
#include "platform/widgets/ScreenPicture.h"
#include "platform/widgets/UrlLabel.h"
#include "shell/ApplicationInfo.h"
#include "shell/WebPages.h"
#include "ui_TfrmAbout.h"

#include <QEvent>
#include <QImage>
#include <QMainWindow>

TfrmAbout *frmAbout = nullptr;

namespace {
const QColor LinkColor(68, 132, 178);
} // namespace

TfrmAbout::TfrmAbout(QWidget *mainWindow)
    : QDialog(mainWindow,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::TfrmAbout>())
{
    ui->setupUi(this);
    setFont(DesignFont());
    // Every text of the box is shown as written, never read as markup.
    for (QLabel *label : findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    setFixedSize(416, 378);

    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    ui->RzPanel1->setPalette(white);

    ui->txtCopyright->setFont(DesignFont(12));
    ui->StaticText1->setFont(DesignFont(13, true));

    RzURLLabel1 = ui->RzURLLabel1;
    RzURLLabel2 = ui->RzURLLabel2;
    RzURLLabel4 = ui->RzURLLabel4;
    RzURLLabel1->setText(MakerWebHost);
    RzURLLabel1->SetURL(MakerAddress(QStringLiteral("?pnk")));
    RzURLLabel2->SetURL(MakerAddress(QStringLiteral("/marrowby-standard.asp?pnk")));
    RzURLLabel4->SetURL(MakerAddress(QStringLiteral("/orvelline.asp?pnk")));
    for (UrlLabel *link : { RzURLLabel1, RzURLLabel2, RzURLLabel4 }) {
        QFont f = DesignFont(12);
        f.setUnderline(true);
        link->setFont(f);
        link->SetFontColor(LinkColor);
        link->adjustSize();
    }

    ui->Image1->installEventFilter(this);
    connect(ui->RzButton1, &QPushButton::clicked, this,
        [this] { Application::guard([this] { RzButton1Click(); }); });
}

TfrmAbout::~TfrmAbout() = default;

void TfrmAbout::setVisible(bool visible)
{
    // Placed before the window is shown rather than from its show event: a
    // position set before the first showing counts the window manager's frame
    // in, one set later only once the frame is known.
    if (visible && isHidden()) {
        // The logo is decoded when the box is first wanted, not on the way
        // to the main window.
        if (ui->Image1->pixmap().isNull())
            showLogo();
        Application::guard([this] { FormShow(); });
    }
    // Asking for the frame while the box is still up makes Qt keep its size
    // for the next placement, which happens while the box is hidden.
    if (!visible && isVisible())
        frameGeometry();
    QDialog::setVisible(visible);
}

bool TfrmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // Qt 6.4 has no public event for a window gone to a screen of another
    // device pixel ratio; the next paint finds the change.
    if (watched == ui->Image1 && event->type() == QEvent::Paint
        && ScreenPicture::MadeForAnotherRatio(*ui->Image1))
        showLogo();
    return QDialog::eventFilter(watched, event);
}

void TfrmAbout::showLogo()
{
    // Above ratio 1 the logo comes from its drawing at twice the size.
    const qreal ratio = ui->Image1->devicePixelRatioF();
    const QImage logo(ratio > 1 ? QStringLiteral(":/pictures/logo@2x.png")
                                : QStringLiteral(":/pictures/logo.png"));
    if (!logo.isNull())
        ui->Image1->setPixmap(ScreenPicture::Fitted(logo, ui->Image1->size(), ratio));
}

void TfrmAbout::FormShow()
{
    // The main window's outer corner with client sizes: the box sits a little
    // up and left of the true centre, by half the frames' difference.
    if (QWidget *main = parentWidget()) {
        // The client area of a main window lies below its menu bar.
        int mainClientHeight = main->height();
        if (auto *window = qobject_cast<QMainWindow *>(main); window && window->menuWidget())
            mainClientHeight -= window->menuWidget()->sizeHint().height();
        const int dx = HalfDifference(main->width(), width());
        const int dy = HalfDifference(mainClientHeight, height());
        move(main->x() + dx, main->y() + dy);
    }
    ui->txtCopyright->resize(width(), ui->txtCopyright->height());
    ui->txtCopyright->setText(TAppInfo::Copyright());
}

void TfrmAbout::RzButton1Click()
{
    reject();
}
