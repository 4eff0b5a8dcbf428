#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
    mbClose
};
using TMsgDlgButtons = QList<TMsgDlgBtn>;

// Modal results of a message dialog.
enum TModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrHelp = 9,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14
};

// The calculator's standard message dialog: modal, owned by the calling widget,
// centred on the owner's top-level window while that is shown and on the screen
// before. A hook can stand in for the dialog (tests record the messages).
class MessageDialog
{
public:
    using Hook = std::function<int(
        QWidget *owner, const QString &msg, TMsgDlgType type, const TMsgDlgButtons &buttons)>;

    // Shows the dialog and returns its modal result. A CR LF in the text is a
    // line break.
    static int Show(
        QWidget *owner, const QString &msg, TMsgDlgType type, const TMsgDlgButtons &buttons);
    // An empty hook restores the dialog.
    static void SetHook(Hook hook);

private:
    static Hook &hook();
};
