#pragma once

#include "platform/settings/FormState.h"
#include "platform/settings/PropertyStore.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QLabel;
class TdmPenwick;
namespace Ui {
class TfmMain;
}

// The main window. Its form-state store runs in front of its create, show and
// close handlers: the create check before FormCreate, the restore before
// FormShow and the save before FormClose.
class TfmMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfmMain(TdmPenwick &dataModule, QWidget *parent = nullptr);
    ~TfmMain() override;

    // Shows the window the first time: restore, FormShow, then the window.
    void ShowMainWindow();

    void FormCreate();
    void FormShow();
    void FormClose();

    // Budget preview geometry, section "102070" (its "Left" and "Top" keys are crossed).
    int F102070Height = 800;
    int F102070Width = 914;
    int F102070Top = 10;
    int F102070Left = 10;

    QLabel *sbarCopyright = nullptr;
    QLabel *sbarChapterTitle = nullptr;

    FormState RzFormState1;
    PropertyStore RzPropertyStore1;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createStatusPanes();
    // Runs one step of the close; only the first failure of the close is shown.
    void closeStep(const std::function<void()> &step);

    std::unique_ptr<Ui::TfmMain> ui;
    TdmPenwick &m_dataModule;
    bool m_closeFailureShown = false;
};

extern TfmMain *fmMain;
