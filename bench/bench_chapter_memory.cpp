// Plays short chapters one after the other with continuous play, through the
// chapter frame as the program uses it, and prints the resident memory every
// 50 chapter changes up to 300. Target: the second figure within 10 % of
// the first, so memory does not grow with the number of chapters played.
// Usage: bench_chapter_memory [CHANGES] [work folder]
// Runs on any Qt platform; offscreen needs no display:
//   QT_QPA_PLATFORM=offscreen PENWICK_AUDIO_OUTPUT=null bench_chapter_memory

#include "bench_support.h"
#include "chapters/TfmeChapters.h"
#include "platform/app/Application.h"
#include "platform/db/ContentBuilder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

namespace {

int countEntries(const char *folder)
{
    return int(QDir(QString::fromLatin1(folder))
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                   .size());
}

// A clip of `seconds` with a moving picture of the given size and a tone,
// H.264 and AAC in MP4, as the chapters are made.
bool makeClip(const QString &path, int width, int height, double seconds)
{
    const QString duration = QString::number(seconds, 'f', 2);
    const QStringList arguments { QStringLiteral("-nostdin"), QStringLiteral("-v"),
        QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
        QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("testsrc2=size=%1x%2:rate=25:duration=%3")
            .arg(width)
            .arg(height)
            .arg(duration),
        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("sine=frequency=440:duration=%1").arg(duration), QStringLiteral("-c:v"),
        QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
        QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-c:a"),
        QStringLiteral("aac"), QStringLiteral("-f"), QStringLiteral("mp4"), path };
    return QProcess::execute(QStringLiteral("ffmpeg"), arguments) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int changes = argc > 1 ? qMax(50, QString::fromLocal8Bit(argv[1]).toInt()) : 300;
    const QString base = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    QTemporaryDir work(base + QStringLiteral("/bench_chapter_memory-XXXXXX"));
    if (!work.isValid()) {
        std::fprintf(stderr, "no work folder in %s\n", qPrintable(base));
        return 1;
    }

    // Eight chapters of different picture sizes, as a course has them.
    const QSize sizes[] = { { 320, 240 }, { 640, 360 }, { 480, 270 }, { 640, 480 }, { 426, 240 },
        { 854, 480 }, { 352, 288 }, { 720, 404 } };
    QList<ContentBuilder::Chapter> chapters;
    for (int i = 0; i < 8; ++i) {
        const QString clip = work.filePath(QStringLiteral("clip%1.mp4").arg(i + 1));
        if (!makeClip(clip, sizes[i].width(), sizes[i].height(), 0.4)) {
            std::fprintf(stderr, "ffmpeg could not make %s\n", qPrintable(clip));
            return 1;
        }
        chapters.append({ clip, QStringLiteral("Chapter clip %1").arg(i + 1) });
    }
    const QString data = work.filePath(QStringLiteral("Penwick"));
    try {
        ContentBuilder().Build(data, chapters);
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }

    BenchSupport::Content content(data);
    Engine &engine = content.engine;
    Query &query = content.query;

    QLabel pane;
    QAction loop;
    loop.setCheckable(true);
    loop.setChecked(true);
    std::array<std::unique_ptr<QAction>, 8> actions;
    TfmeChapters::Host host { query, engine.TempTablesPath, &pane, &loop, {}, QIcon() };
    for (int i = 0; i < 8; ++i) {
        actions[i] = std::make_unique<QAction>(QStringLiteral("%1.  Chapter").arg(i + 1));
        host.chapters[i] = actions[i].get();
    }

    // A chapter that fails to start ends continuous play: the next one is
    // started in its place, and the failure counted.
    int errors = 0;
    TfmeChapters *playing = nullptr;
    Application::setErrorSink([&](const QString &, const QString &message) {
        if (++errors <= 5)
            std::fprintf(stderr, "error: %s\n", qPrintable(message));
        QTimer::singleShot(0, &app, [&] {
            if (playing)
                Application::guard([&] { playing->PlayChapter(playing->Chapter() % 8 + 1); });
        });
    });
    // The figure at a count is the largest resident size over the last round
    // of eight chapters up to it, so both figures cover every picture size.
    int changed = 0;
    std::array<qint64, 8> lastRound {};
    qint64 rssAt50 = 0;
    qint64 rssAtEnd = 0;
    const auto report = [&](int count, qint64 kib) {
        std::printf("after %4d changes: RSS %6.1f MB (largest of the last 8), %d threads, "
                    "%d files open\n",
            count, kib / 1024.0, countEntries("/proc/self/task"), countEntries("/proc/self/fd"));
        std::fflush(stdout);
    };
    QElapsedTimer clock;
    try {
        engine.SetActive(true);
        TfmeChapters frame(host);
        frame.resize(796, 592);
        frame.show();
        frame.Init();
        playing = &frame;
        // Every fetch writes the status pane: one write, one chapter change.
        QTimer watch;
        QString last;
        QObject::connect(&watch, &QTimer::timeout, &app, [&] {
            if (pane.text() == last)
                return;
            last = pane.text();
            ++changed;
            lastRound[size_t(changed % 8)] = BenchSupport::StatusKiB("VmRSS:");
            const qint64 roundPeak = *std::max_element(lastRound.begin(), lastRound.end());
            if (changed == 50)
                rssAt50 = roundPeak;
            if (changed % 50 == 0 || changed == changes)
                report(changed, roundPeak);
            if (changed == changes) {
                rssAtEnd = roundPeak;
                app.quit();
            }
        });
        watch.start(5);
        clock.start();
        frame.PlayChapter(1);
        app.exec();
        playing = nullptr;
        frame.CloseDown();
        engine.SetActive(false);
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }

    const double growth = rssAt50 > 0 ? 100.0 * double(rssAtEnd - rssAt50) / double(rssAt50) : 0;
    std::printf("growth from 50 to %d: %+.1f %%  (target: within 10 %%)\n", changes, growth);
    std::printf("%.1f s, %d chapters failed to play\n", clock.elapsed() / 1000.0, errors);
    return growth <= 10.0 ? 0 : 3;
}
