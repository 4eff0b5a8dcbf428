#pragma once

#include "platform/media/VideoDisplay.h"
#include "platform/media/VideoPlayer.h"

#include <QDeadlineTimer>
#include <QTest>
#include <gtest/gtest.h>

// Seeks a paused player to `frame` and waits, bounded, until its picture has
// settled: the frame is reached, a new picture was drawn, and no further
// picture arrives for a quiet spell (mpv may first redraw the old picture).
inline bool SeekAndSettle(VideoPlayer &player, VideoDisplay &display, std::int64_t frame)
{
    const int before = display.PictureCount();
    player.SetCurrentFrame(frame);
    QDeadlineTimer deadline(10000);
    int seen = -1;
    while (!deadline.hasExpired()) {
        QTest::qWait(300);
        const int count = display.PictureCount();
        if (player.CurrentFrame() == frame && count > before && count == seen)
            return true;
        seen = count;
    }
    ADD_FAILURE() << "frame " << frame << " did not settle; at " << player.CurrentFrame();
    return false;
}
