/*
 * Shows the calculator's modal messages through QMessageBox, or through a process-wide hook when
 * one is set. One table maps the requested buttons to Qt's standard buttons on the way in, and
 * maps the pressed standard button back to a modal result on the way out. styleFor picks the icon
 * and title from the message type. The box is shown first, then centred on the owner's window or
 * the primary screen, and only then run modally.
 */
#include "calculator/MessageDialog.h"

#include "platform/app/DesignFont.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <utility>

namespace {

// One row of the two-way mapping between requested buttons, Qt buttons and modal results.
struct DialogButton
{
    TMsgDlgBtn button;
    QMessageBox::StandardButton standard;
    TModalResult result;
};

// Both mbAll and mbYesToAll map to YesAll; the reverse scan stops at the first match, so a pressed
// YesAll returns mrAll.
constexpr DialogButton kDialogButtons[] = {
    { mbYes, QMessageBox::Yes, mrYes },
    { mbNo, QMessageBox::No, mrNo },
    { mbOK, QMessageBox::Ok, mrOk },
    { mbCancel, QMessageBox::Cancel, mrCancel },
    { mbAbort, QMessageBox::Abort, mrAbort },
    { mbRetry, QMessageBox::Retry, mrRetry },
    { mbIgnore, QMessageBox::Ignore, mrIgnore },
    { mbAll, QMessageBox::YesAll, mrAll },
    { mbNoToAll, QMessageBox::NoToAll, mrNoToAll },
    { mbYesToAll, QMessageBox::YesToAll, mrYesToAll },
    { mbHelp, QMessageBox::Help, mrHelp },
    { mbClose, QMessageBox::Close, mrClose },
};

void styleFor(QMessageBox &box, TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(QObject::tr("Warning"));
        break;
    case mtError:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(QObject::tr("Error"));
        break;
    case mtInformation:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(QObject::tr("Information"));
        break;
    case mtConfirmation:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(QObject::tr("Confirm"));
        break;
    // A custom message gets no icon, and its title is the application's display name.
    case mtCustom:
        box.setWindowTitle(QApplication::applicationDisplayName());
        break;
    }
}

} // namespace

MessageDialog::Hook &MessageDialog::hook()
{
    // A function-local static, built on first use and shared by every Show call.
    static Hook instance;
    return instance;
}

void MessageDialog::SetHook(Hook newHook)
{
    hook() = std::move(newHook);
}

int MessageDialog::Show(
    QWidget *owner, const QString &msg, TMsgDlgType type, const TMsgDlgButtons &buttons)
{
    // With a hook set, no dialog is built and the hook's return value is the result.
    if (hook())
        return hook()(owner, msg, type, buttons);

    // On the stack: freed also when showing it fails.
    QMessageBox box(owner);
    // A window of its own, so it takes no font from its owner.
    box.setFont(DesignFont());
    styleFor(box, type);
    // A message may quote a file's text: shown as written, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString(msg).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QMessageBox::StandardButtons standard;
    for (const DialogButton &entry : kDialogButtons) {
        if (buttons.contains(entry.button))
            standard |= entry.standard;
    }
    // An empty or unmapped button set still gives the user an Ok button to close the box.
    box.setStandardButtons(standard ? standard : QMessageBox::StandardButtons(QMessageBox::Ok));

    // Shown before it is placed, so that its final size is known.
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    const QWidget *mainWindow = owner ? owner->window() : nullptr;
    QRect area;
    // The owner's window counts only while it is shown; otherwise the primary screen is used, and
    // with neither the box stays where Qt put it.
    if (mainWindow && mainWindow->isVisible())
        area = mainWindow->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->geometry();
    if (area.isValid()) {
        const QRect frame = box.frameGeometry();
        // Example: a 300 by 120 frame over an area centred at (640, 400) moves to (490, 340).
        box.move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
    }
    box.exec();

    QAbstractButton *clicked = box.clickedButton();
    // Closing without a button gives NoButton, which matches no table entry, so Show returns
    // mrNone.
    const QMessageBox::StandardButton pressed
        = clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
    for (const DialogButton &entry : kDialogButtons) {
        if (entry.standard == pressed)
            return entry.result;
    }
    return mrNone;
}
