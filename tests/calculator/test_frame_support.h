/*
 * Shared scaffolding for tests of the minimum-payment frame. Two helpers map an input index to its
 * track bar or numeric edit. The fixture builds the frame over a settings file in a temporary
 * folder. SetUp routes the frame's message dialog to a recorder that checks each call and keeps
 * its text. Tests call writeSettings before create, because create opens the file and runs Init
 * over it. runs counts Calculated signals, and rows and summary read the results back.
 */
#pragma once

#include "calculator/ScheduleModel.h"
#include "calculator/TfmeMinimumPayment.h"
#include "platform/settings/IniFile.h"
#include "platform/widgets/NumericEdit.h"
#include "platform/widgets/TrackBar.h"

#include "support/CaseName.h"
#include "support/SettingsFolder.h"
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <string>

// The frame's three inputs by index: balance, APR, minimum-payment percent.
inline TrackBar *barOf(TfmeMinimumPayment &frame, int input)
{
    // The input index must be 0, 1 or 2: balance, APR, then minimum-payment percent.
    TrackBar *bars[] = { frame.trkBalance, frame.trkAPR, frame.trkMinPmtPct };
    return bars[input];
}

// Uses the same index order as barOf and gives the numeric edit paired with that input.
inline NumericEdit *editOf(TfmeMinimumPayment &frame, int input)
{
    NumericEdit *edits[] = { frame.edtBalance, frame.edtAPR, frame.edtMinPmtPct };
    return edits[input];
}

// A calculator frame over a settings file in a temporary folder. The message
// dialog is replaced by a recorder, and every run of Calculate is counted.
class FrameFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // For the whole test, the hook fails if the owner is not this frame or the type is not an
        // error. It records the text and answers OK, so the frame goes on as if the user had
        // dismissed the dialog.
        TfmeMinimumPayment::SetDialogHook(
            [this](QWidget *owner, const QString &msg, TMsgDlgType type, const TMsgDlgButtons &) {
                EXPECT_EQ(owner, frame.get());
                EXPECT_EQ(type, mtError);
                messages << msg;
                return int(mrOk);
            });
    }

    void TearDown() override
    {
        // The frame is destroyed while the recorder is still installed, then the hook is emptied
        // so it no longer refers to this fixture.
        frame.reset();
        TfmeMinimumPayment::SetDialogHook({});
    }

    // Lines of section "MinimumPaymentCalculator".
    void writeSettings(const QStringList &lines)
    {
        // Replaces the whole file with one section and CRLF line endings. Each line goes through
        // Latin-1, so characters outside it are not kept.
        QByteArray text = "[MinimumPaymentCalculator]\r\n";
        for (const QString &line : lines)
            text += line.toLatin1() + "\r\n";
        ASSERT_TRUE(dir.write(text));
    }

    void create(bool shown = true)
    {
        settings = std::make_unique<IniFile>(iniPath());
        frame = std::make_unique<TfmeMinimumPayment>(*settings);
        frame->resize(721, 792);
        // Connected before Init, so any calculation Init triggers is counted too. Showing and then
        // processing events lets queued work finish before a test reads widgets.
        QObject::connect(frame.get(), &TfmeMinimumPayment::Calculated, [this] { ++runs; });
        frame->Init();
        if (shown) {
            frame->show();
            QCoreApplication::processEvents();
        }
    }

    QString iniPath() const { return dir.path(); }

    // The expected out-of-range dialog text: the given first line, CRLF, then the fixed second
    // line.
    static QString rangeMessage(const char *line)
    {
        return QString::fromLatin1(line)
            + QStringLiteral("\r\n and will be adjusted automatically.");
    }

    int rows() const { return frame->ClientDataSet1->rowCount(); }

    QStringList summary() const
    {
        return { frame->txtMinPmtValue->text(), frame->txtTotalFinanceChargeValue->text(),
            frame->txtTotalMoneyPaidValue->text(), frame->txtNumberofPaymentsValue->text(),
            frame->txtPayoffLength->text() };
    }

    SettingsFolder dir;
    std::unique_ptr<IniFile> settings;
    // Declared after settings, so it is destroyed first; the frame is built over *settings.
    std::unique_ptr<TfmeMinimumPayment> frame;
    QStringList messages;
    int runs = 0;
};
