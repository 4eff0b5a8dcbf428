#pragma once

#include "platform/db/ContentBuilder.h"

#include <QList>
#include <QString>
#include <atomic>

// Makes the eight demonstration chapters with ffmpeg: a few seconds each at
// 640 x 360 with a tone, showing the chapter's number, title and running time.
class DemoVideos
{
public:
    DemoVideos() = delete;

    // The chapter titles, as the program's chapter actions name them.
    static QStringList Titles();
    // Writes the videos into `folder` and returns the chapters to install.
    // Raises EContentError when ffmpeg is missing or fails.
    // Stops between the videos when `interrupted` is set.
    static QList<ContentBuilder::Chapter> Make(
        const QString &folder, const std::atomic<bool> *interrupted = nullptr);
    // Ends the running ffmpeg, if any; safe to call from any thread.
    static void StopRunning();
};
