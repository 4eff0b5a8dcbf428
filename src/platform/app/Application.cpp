#include "platform/app/Application.h"

#include "platform/app/DesignFont.h"
#include "platform/app/Exception.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Room left for the window manager's frame and title bar, which a window
// does not know of until it is shown.
constexpr int kFrameAllowance = 48;

// Shows `message` in a modal box with the critical icon and an OK button,
// over the active window. The message is plain text, whatever it holds
// (paths, addresses, files' text), can be selected and copied, and wraps:
// at spaces where it can, anywhere within a word longer than a line. The box
// never outgrows the screen's available area; a message too long for it
// scrolls.
void showErrorBox(const QString &title, const QString &message)
{
    QWidget *parent = QApplication::activeWindow();
    QDialog box(parent);
    box.setWindowTitle(title);
    box.setModal(true);
    // In the design font, as every other window of the program.
    box.setFont(DesignFont());

    QStyle *style = box.style();
    const int iconSize = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    auto *icon = new QLabel(&box);
    icon->setPixmap(style->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &box)
                        .pixmap(QSize(iconSize, iconSize), box.devicePixelRatio()));

    // A label cannot break a word, so the text is a read-only editor made to
    // look like one.
    auto *text = new QTextEdit(&box);
    text->setObjectName(QStringLiteral("message"));
    text->setAcceptRichText(false);
    text->setPlainText(message);
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setFocusPolicy(Qt::ClickFocus);
    text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text->setFrameShape(QFrame::NoFrame);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->viewport()->setAutoFillBackground(false);
    text->document()->setDocumentMargin(0);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    buttons->setCenterButtons(style->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, &box));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);

    auto *grid = new QGridLayout(&box);
    grid->addWidget(icon, 0, 0, Qt::AlignTop);
    grid->addItem(new QSpacerItem(7, 1, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 1);
    grid->addWidget(text, 0, 2);
    grid->addWidget(buttons, 1, 0, 1, 3);

    // The box as wide as the text's longest line, up to half the screen (at
    // most 500 pixels); then as many lines as the text needs, up to what the
    // screen leaves for them.
    const QRect available
        = (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    grid->activate();
    const QSize rest = grid->totalMinimumSize() - text->minimumSizeHint();
    const QFontMetrics metrics(text->font());
    int widest = 1;
    for (const QString &line : message.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line) + 1);
    const int lineWidth = std::min(
        widest, std::max(std::min(available.width() / 2, 500) - rest.width(), 10 * iconSize));
    // Measured on a copy: the editor lays its own document out later, at
    // its own width.
    const std::unique_ptr<QTextDocument> document(text->document()->clone());
    document->setTextWidth(lineWidth);
    const int textHeight = int(std::ceil(document->size().height()));
    const int room
        = std::max(metrics.lineSpacing(), available.height() - kFrameAllowance - rest.height());
    const bool scrolls = textHeight > room;
    text->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int scrollBar
        = scrolls ? style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, text) : 0;
    text->setFixedSize(lineWidth + scrollBar, std::min(textHeight, room));
    // Wide enough for the title, as far as the screen allows.
    const int titleWidth = std::min(
        QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title) + 50,
        available.width() - kFrameAllowance);
    box.setFixedSize(box.sizeHint().expandedTo(QSize(titleWidth, 0)));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
    box.exec();
}

// The message on the standard error stream, for when nobody answers a box.
void writeErrorLine(const QString &title, const QString &message)
{
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(message));
}

} // namespace

bool Application::s_unattended = false;

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handleException(std::current_exception());
        return false;
    }
}

QString Application::errorTitle()
{
    const QString title = titleOf(QCoreApplication::applicationFilePath());
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

QString Application::titleOf(const QString &executablePath)
{
    const QString name = QFileInfo(executablePath).completeBaseName();
    return name.left(1) + name.mid(1).toLower();
}

QString Application::messageOf(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const Exception *>(&error))
        return own->message();
    return QString::fromLocal8Bit(error.what());
}

Application::ErrorDescription Application::describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception &e) {
        return { e.className(), e.message() };
    } catch (const std::exception &e) {
        return { QStringLiteral("Exception"), messageOf(e) };
    } catch (...) {
        return { QStringLiteral("Exception"), QStringLiteral("Unknown error.") };
    }
}

void Application::handleException(std::exception_ptr error)
{
    sink()(errorTitle(), describe(error).message);
}

void Application::handleException(const std::exception &error)
{
    sink()(errorTitle(), messageOf(error));
}

bool Application::guard(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (...) {
        handleException(std::current_exception());
        return false;
    }
}

void Application::setErrorSink(ErrorSink newSink)
{
    sink() = std::move(newSink);
}

void Application::setUnattended(bool unattended)
{
    s_unattended = unattended;
}

Application::ErrorSink &Application::sink()
{
    static ErrorSink current;
    if (!current) {
        current = [](const QString &title, const QString &message) {
            if (s_unattended)
                writeErrorLine(title, message);
            else
                showErrorBox(title, message);
        };
    }
    return current;
}
