#pragma once

#include "chapters/IChaptersFrame.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

class LockedFile;
class QAction;
class QLabel;
class QMenu;
class QToolButton;
class Query;
class TrackBar;
class VideoDisplay;
class VideoPlayer;
namespace Ui {
class TfmeChapters;
}

// The chapter player on the main window's chapter page: fetches a chapter's
// title and video from the content database into a new temporary file, plays
// it with play, pause, resume and stop, follows it on the seek bar and the
// two time labels, and with continuous play moves on to the next chapter
// (after the eighth, the first).
//
// The caption of btnMagic is the frame's record of what the player does:
// "Play" (nothing plays), "Pause" (a chapter plays), "Resume" (paused).
//
// The chapter file the player was last given is held (LockedFile) until the
// frame gives it up for the next chapter or closes down, so another running
// copy of the program never deletes it while this one may still play it.
//
// The player posts its events; they run later on this thread, and the
// window keeps answering while a chapter is stopped, fetched and started.
// PlayChapter sets the next chapter up once the player has let go of the one
// it stops, after that one's stop event has run, and finishes (the row laid
// out, "Pause") on the started event; the player drops an event of a run
// that a new start has replaced, so the stop handler never acts on the new
// chapter. A newer choice, the stop button, leaving the page or the close
// drops a chapter still being set up or started, so nothing is said of it.
class TfmeChapters : public QWidget, public IChaptersFrame
{
    Q_OBJECT

public:
    // What the frame uses of the main window and the data module.
    struct Host
    {
        Query &query; // the data module's query
        QString tempPath; // where chapter files go
        QLabel *statusPane = nullptr; // the chapter-title pane
        QAction *loopChapter = nullptr; // "Play All Continuous"
        std::array<QAction *, 8> chapters {}; // the chapter actions
        QIcon cancelImage; // image 0 of the main list
    };

    explicit TfmeChapters(Host host, QWidget *parent = nullptr);
    ~TfmeChapters() override;

    // IChaptersFrame
    QWidget *Widget() override { return this; }
    void Init() override;
    void PlayChapter(int chapter) override;
    void VLDSVideoPlayer1Stop() override;
    bool DisplayVisible() const override;
    void ClearDisplay() override;
    void SetLoop(bool loop) override;
    void CloseDown() override;

    QString GetNewChapter(int chapter);

    // Handlers bound in the layout, and the player's started event.
    void VLDSVideoPlayer1Started();
    void VLDSVideoPlayer1Reset();
    void VLDSVideoPlayer1Progress();
    void btnMagicClick();
    void btnStopClick();
    void btnNewClick();
    void mnuCancelClick();
    void TrackBar1Change();
    void FrameResize();

    // The components, reached by the main window and by tests.
    VideoDisplay *VLImageDisplay1 = nullptr;
    VideoPlayer *VLDSVideoPlayer1 = nullptr;
    QWidget *RzToolbar1 = nullptr;
    QWidget *RzSpacer1 = nullptr;
    QLabel *RzLabel1 = nullptr;
    QLabel *RzLabel2 = nullptr;
    TrackBar *TrackBar1 = nullptr;
    QToolButton *btnMagic = nullptr;
    QToolButton *btnStop = nullptr;
    QToolButton *btnNew = nullptr;
    QMenu *mnuPopup = nullptr;
    QAction *mnuCancel = nullptr;
    // Glyphs of the tool buttons: 0 play, 2 pause, 4 stop, 6 new (each
    // followed by its greyed form).
    QList<QIcon> ImageList1;

    static constexpr int ButtonWidth = 60;

    int Chapter() const { return FChapter; }
    int MagicImageIndex() const { return m_magicImage; }
    bool ButtonDown() const { return FButtonDown; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Steps of PlayChapter once the player has let go of its file: the seek
    // bar, the chapter files, the fetch and the start.
    void SetUpChapter(int chapter);
    // The stop handler, run by the player's stop event.
    void PlayerStopped();
    void DeleteChapterFiles();
    bool IsPlaying() const;
    void SetMagicButton(const QString &text, int imageIndex);
    // The seek bar's press handling, ahead of the bar's own.
    void TrackBarWndProc(QEvent *event);
    // The seek bar's position written without seeking.
    void setBarQuietly(int max, int position);
    void layRow(int spacerWidth, int seekBarWidth);

    std::unique_ptr<Ui::TfmeChapters> ui;
    Host m_host;
    bool FButtonDown = false;
    int FChapter = 0;
    // Counts chapter choices and what drops them; a chapter is set up only
    // while its choice is the latest.
    quint64 m_request = 0;
    bool m_filterInstalled = false;
    int m_magicImage = 0;
    // The chapter file last fetched, and its chapter's title.
    std::unique_ptr<LockedFile> m_chapterFile;
    QString m_chapterTitle;
};
