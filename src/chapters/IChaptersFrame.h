#pragma once

class QWidget;

// What the main window asks of the chapter frame: the frame lives on the
// chapter page, plays one chapter at a time and stops whenever its page is
// left. The main window creates it on first need (the chapter player, or what
// a test sets with TfmMain::SetChaptersFrameFactory) and never deletes it
// itself: the frame's widget belongs to the chapter page.
class IChaptersFrame
{
public:
    virtual ~IChaptersFrame() = default;

    // The frame's widget, placed on the chapter page to fill it.
    virtual QWidget *Widget() = 0;
    // Prepares the new frame once; reads the check state of "Play All Continuous".
    virtual void Init() = 0;
    // Stops what plays, fetches the chapter, writes its number and title into
    // the chapter-title pane and starts it. Returns at once: the rest follows
    // from the event loop, which goes on meanwhile.
    virtual void PlayChapter(int chapter) = 0;
    // The player's stop handler, called when the chapter page is left:
    // closes the player, resets the frame and drops a chapter still being
    // fetched or started.
    virtual void VLDSVideoPlayer1Stop() = 0;
    // The picture display's own visible flag, and clearing its picture.
    virtual bool DisplayVisible() const = 0;
    virtual void ClearDisplay() = 0;
    // The player's loop setting (continuous play).
    virtual void SetLoop(bool loop) = 0;
    // The last step of the main window's close: stop and delete temporary files.
    virtual void CloseDown() = 0;
};
