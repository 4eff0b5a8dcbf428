#pragma once

#include "chapters/IChaptersFrame.h"
#include "platform/app/Application.h"
#include "platform/shell/UrlOpener.h"
#include "shell/ApplicationInfo.h"
#include "shell/TdmPenwick.h"
#include "shell/TfmMain.h"

#include "support/SettingsFolder.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStackedWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A chapter frame that writes every call into the fixture's log together with
// what the main window looks like at that moment.
class FakeChaptersFrame : public QWidget, public IChaptersFrame
{
public:
    FakeChaptersFrame(std::vector<std::string> &log, TfmMain &window)
        : m_log(log)
        , m_window(window)
    {
    }

    QWidget *Widget() override { return this; }
    void Init() override
    {
        note(std::string("init loop=") + (m_window.mnuLoopChapter->isChecked() ? "on" : "off"));
    }
    void PlayChapter(int chapter) override
    {
        note("play " + std::to_string(chapter));
        m_window.sbarChapterTitle->setText(QStringLiteral("Chapter %1").arg(chapter));
    }
    void VLDSVideoPlayer1Stop() override { note("stop"); }
    bool DisplayVisible() const override { return true; }
    void ClearDisplay() override { note("clear"); }
    void SetLoop(bool loop) override { note(std::string("loop=") + (loop ? "on" : "off")); }
    void CloseDown() override { note("closedown"); }

private:
    // Each entry carries the page active at the call.
    void note(const std::string &what)
    {
        m_log.push_back(what + " @" + m_window.ActivePage()->objectName().toStdString());
    }

    std::vector<std::string> &m_log;
    TfmMain &m_window;
};

// A main window on a settings file of its own in a temporary folder, with the
// error handler, the URL opener and (on request) the chapter frame recorded.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("PENWICK_COMMON_APPDATA", m_dir.folder().toUtf8());
        // A data folder with a temporary folder but no installation: the
        // engine starts and the session reports the content as not installed.
        ASSERT_TRUE(QDir(m_dir.folder()).mkpath(QStringLiteral("Penwick/Temp")));
        TAppInfo::Initialize();
        Application::setErrorSink(
            [this](const QString &, const QString &message) { errors << message; });
        UrlOpener::SetHandler([this](const QUrl &url) {
            urls << url.toString();
            return true;
        });
        TfmMain::SetChaptersFrameFactory(nullptr);
    }

    void TearDown() override
    {
        window.reset();
        dataModule.reset();
        TfmMain::SetChaptersFrameFactory(nullptr);
        UrlOpener::SetHandler(nullptr);
        Application::setErrorSink(nullptr);
        qunsetenv("PENWICK_COMMON_APPDATA");
    }

    QString iniPath() const { return m_dir.path(); }
    void writeSettings(const QByteArray &text) { ASSERT_TRUE(m_dir.write(text)); }
    QByteArray settingsText() const { return m_dir.read(); }

    // Chapter frames come from the recording fake from now on.
    void useFakeChapters()
    {
        TfmMain::SetChaptersFrameFactory([this]() -> IChaptersFrame * {
            ++framesMade;
            return new FakeChaptersFrame(log, *window);
        });
    }

    void create()
    {
        dataModule = std::make_unique<TdmPenwick>(iniPath());
        window = std::make_unique<TfmMain>(*dataModule);
    }

    int writes() const { return dataModule->RzRegIniFile1.WriteCount(); }
    QString pane() const { return window->sbarChapterTitle->text(); }
    QString page() const { return window->ActivePage()->objectName(); }

    std::unique_ptr<TdmPenwick> dataModule;
    std::unique_ptr<TfmMain> window;
    QStringList errors;
    QStringList urls;
    std::vector<std::string> log;
    int framesMade = 0;

private:
    SettingsFolder m_dir;
};
