// Plays one video file in our display, shown alone in a window of the given
// size, until its end (or a time limit), then exits. The player benchmark
// script (bench/player_cpu.sh) runs it under Xvfb beside the mpv command-line
// player and compares the CPU time the two use.
// Usage: bench_player FILE [super|cubic|fast] [WIDTH HEIGHT] [LIMIT_SECONDS]

#include "platform/media/VideoDisplay.h"
#include "platform/media/VideoPlayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr,
            "usage: bench_player FILE [super|cubic|fast] [WIDTH HEIGHT] "
            "[LIMIT_SECONDS]\n");
        return 2;
    }
    const QString mode = args.value(2, QStringLiteral("cubic"));
    const int width = args.value(3, QStringLiteral("1280")).toInt();
    const int height = args.value(4, QStringLiteral("720")).toInt();
    const int limitSeconds = args.value(5, QStringLiteral("60")).toInt();

    VideoDisplay display;
    display.setWindowTitle(QStringLiteral("bench_player"));
    display.resize(width, height);
    display.SetRenderMode(mode == QLatin1String("super") ? rmSuper
            : mode == QLatin1String("fast")              ? rmFast
                                                         : rmCubic);
    display.show();

    VideoPlayer player;
    player.SetDisplay(&display);
    player.SetFileName(args.at(1));
    int pictures = 0;
    player.OnProgress = [&](QObject *, std::int64_t, std::int64_t, std::int64_t) { ++pictures; };
    player.OnStop = [&](QObject *) { app.quit(); };
    QTimer::singleShot(limitSeconds * 1000, &app, &QApplication::quit);

    QElapsedTimer clock;
    qint64 started = -1;
    player.OnStarted = [&](QObject *) { started = clock.elapsed(); };
    player.OnStartFailed = [&](QObject *, const EVideoPlayerError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        app.exit(1);
    };
    clock.start();
    player.Start();
    const int code = app.exec();
    if (started < 0)
        return code != 0 ? code : 1;
    std::printf("start %lld ms, played %lld ms, %d progress events\n", started,
        clock.elapsed() - started, pictures);
    return code;
}
