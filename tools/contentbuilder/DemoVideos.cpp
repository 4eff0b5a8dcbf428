/*
 * Builds one short MP4 per chapter title with ffmpeg, writing each chapter's heading, title and
 * clock pattern to small text files that drawtext reads, and returns the made files paired with
 * their titles. Make runs the chapters in order, one ffmpeg process at a time, and records that
 * process's pid in a shared atomic so that StopRunning, called from another thread, can send it
 * SIGTERM. The interrupted flag is checked before each chapter and again right after each start. A
 * missing tool, a failed text write or a failed ffmpeg run throws EContentError and leaves the
 * earlier chapters' files in the folder.
 */
#include "DemoVideos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <pthread.h>
#include <sys/types.h>

namespace {

// Every drawtext layer uses this font; Make checks that it exists before the first chapter, so a
// missing font fails with an install hint instead of an ffmpeg error.
const QString FontFile
    = QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf");

// Throws EContentError when the file cannot be opened or the write reports an error; an existing
// file is replaced.
void writeText(const QString &fileName, const QString &text)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        throw EContentError(QStringLiteral("Cannot write \"%1\".").arg(fileName));
}

// The ffmpeg that runs now (0: none), for StopRunning.
std::atomic<pid_t> runningChild { 0 };

} // namespace

QStringList DemoVideos::Titles()
{
    return { QStringLiteral("Introduction"), QStringLiteral("Terms and Definitions"),
        QStringLiteral("Minimum Payments vs Constant Payments"),
        QStringLiteral("Year-To-Date Totals"), QStringLiteral("New Purchases and Skipped Payments"),
        QStringLiteral("The Effect of Multiple Credit Cards"),
        QStringLiteral("Adding Extra Money to Each Payment"),
        QStringLiteral("Maximizing the Use of Your Money") };
}

void DemoVideos::StopRunning()
{
    // The pid is loaded once, so a concurrent reset to 0 between the test and the kill cannot make
    // it call kill with 0, which would signal the whole process group.
    if (const pid_t pid = runningChild.load(); pid > 0)
        ::kill(pid, SIGTERM);
}

QList<ContentBuilder::Chapter> DemoVideos::Make(
    const QString &folder, const std::atomic<bool> *interrupted)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        throw EContentError(
            QStringLiteral("ffmpeg is needed for the demo content (apt-get install ffmpeg)."));
    if (!QFileInfo::exists(FontFile)) {
        throw EContentError(QStringLiteral("The font \"%1\" is needed for the demo content "
                                           "(apt-get install fonts-liberation).")
                                .arg(FontFile));
    }

    QList<ContentBuilder::Chapter> chapters;
    const QStringList titles = Titles();
    const QDir dir(folder);
    for (int i = 0; i < titles.size(); ++i) {
        const int number = i + 1;
        if (interrupted && interrupted->load())
            throw EContentError(QStringLiteral("Interrupted; nothing was installed."));
        // The texts go through files, so no title needs filter escaping.
        const QString heading = dir.filePath(QStringLiteral("heading%1.txt").arg(number));
        const QString title = dir.filePath(QStringLiteral("title%1.txt").arg(number));
        const QString clock = dir.filePath(QStringLiteral("clock%1.txt").arg(number));
        writeText(heading, QStringLiteral("Chapter %1").arg(number));
        writeText(title, titles[i]);
        // The %{pts:hms} pattern is drawtext's expansion of the frame time, so the third layer
        // shows the running clock.
        writeText(clock, QStringLiteral("%{pts:hms}"));
        const QString output = dir.filePath(QStringLiteral("chapter%1.mp4").arg(number));
        // Lengths cycle through 5, 6 and 7 seconds: chapter 1 gets 5, chapter 3 gets 7 and chapter
        // 4 gets 5 again; the tone rises 55 Hz per chapter from 330 Hz, so chapter 8 plays 715 Hz.
        const QString seconds = QString::number(5 + i % 3);
        // Three drawtext layers share the font: a size-56 heading in a box at y=90 and a size-26
        // title in a box at y=190, both centred by (w-text_w)/2, and a yellow clock 20 pixels from
        // the left and 40 from the bottom.
        const QString text = QStringLiteral(
            "drawtext=fontfile=%1:textfile=%2:fontsize=56:fontcolor=white:box=1:boxcolor=black@0.6:"
            "boxborderw=12:x=(w-text_w)/2:y=90,"
            "drawtext=fontfile=%1:textfile=%3:fontsize=26:fontcolor=white:box=1:boxcolor=black@0.6:"
            "boxborderw=8:x=(w-text_w)/2:y=190,"
            "drawtext=fontfile=%1:textfile=%4:fontsize=22:fontcolor=yellow:x=20:y=h-40");
        // The -shortest option ends the file when the first stream ends; both inputs run for the
        // same seconds. The +faststart flag puts the MP4 index before the media.
        const QStringList arguments { QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
            QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
            QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("testsrc2=size=640x360:rate=25:duration=%1").arg(seconds),
            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("sine=frequency=%1:sample_rate=44100:duration=%2")
                .arg(330 + 55 * i)
                .arg(seconds),
            QStringLiteral("-vf"), text.arg(FontFile, heading, title, clock),
            QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
            QStringLiteral("veryfast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
            QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-shortest"),
            QStringLiteral("-movflags"), QStringLiteral("+faststart"), output };
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The builder blocks its stop signals for its own watcher; ffmpeg
        // gets them back.
        process.setChildProcessModifier([] {
            sigset_t none;
            sigemptyset(&none);
            pthread_sigmask(SIG_SETMASK, &none, nullptr);
        });
        process.start(ffmpeg, arguments);
        // A process that does not start within 30 s leaves 0 here, so StopRunning sends nothing;
        // waitForFinished then returns false and this chapter throws.
        runningChild = process.waitForStarted(30000) ? pid_t(process.processId()) : 0;
        // A stop request that came just before the start is not lost.
        if (interrupted && interrupted->load())
            StopRunning();
        const bool finished = process.waitForFinished(120000);
        // Cleared before the checks, so a later StopRunning cannot signal a finished ffmpeg's pid,
        // which may have been reused.
        runningChild = 0;
        if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            throw EContentError(
                QStringLiteral("ffmpeg could not make the video of chapter %1.").arg(number));
        }
        // Each chapter pairs the made file's path with its title, in title order.
        chapters.append({ output, titles[i] });
    }
    return chapters;
}
