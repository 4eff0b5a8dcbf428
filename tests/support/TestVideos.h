#pragma once

// Short video clips for tests, made with ffmpeg in a folder the test owns,
// and files that look like videos but are not.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace TestVideos {

struct Clip
{
    double seconds = 2.0;
    int width = 160;
    int height = 120;
    int fps = 25;
    bool audio = true;
    // Width of one stored pixel against its height (2 stores a picture shown
    // twice as wide as its stored width).
    int pixelAspect = 1;
    // The MP4 index before the pictures (as for streaming) instead of after.
    bool indexFirst = false;
};

// Runs ffmpeg with `arguments` (bounded to 60 s); true when it made `path`.
inline bool RunFfmpeg(const QStringList &arguments, const QString &path)
{
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"),
        QStringList { QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
            QStringLiteral("-y") }
            + arguments + QStringList { path });
    if (!ffmpeg.waitForFinished(60000)) {
        ffmpeg.kill();
        ffmpeg.waitForFinished(5000);
        ADD_FAILURE() << "ffmpeg did not finish making " << path.toStdString();
        return false;
    }
    if (ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        ADD_FAILURE() << "ffmpeg failed making " << path.toStdString() << ": "
                      << ffmpeg.readAll().toStdString();
        return false;
    }
    return true;
}

// A clip of a moving test picture (a different picture every frame, key
// frames far apart) with a tone when `audio`; H.264 in MP4 with its index at
// the end unless `indexFirst`. Returns its path, or an empty string after a reported failure.
inline QString Make(const QString &folder, const QString &name, const Clip &clip = {})
{
    const QString path = QDir(folder).filePath(name);
    const QString seconds = QString::number(clip.seconds, 'f', 3);
    QStringList arguments { QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("testsrc2=size=%1x%2:rate=%3:duration=%4")
            .arg(clip.width)
            .arg(clip.height)
            .arg(clip.fps)
            .arg(seconds) };
    if (clip.audio)
        arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                  << QStringLiteral("sine=frequency=440:duration=%1").arg(seconds)
                  << QStringLiteral("-c:a") << QStringLiteral("aac");
    if (clip.pixelAspect != 1)
        arguments << QStringLiteral("-vf") << QStringLiteral("setsar=%1").arg(clip.pixelAspect);
    if (clip.indexFirst)
        arguments << QStringLiteral("-movflags") << QStringLiteral("+faststart");
    arguments << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-preset")
              << QStringLiteral("ultrafast") << QStringLiteral("-g") << QStringLiteral("250")
              << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p") << QStringLiteral("-f")
              << QStringLiteral("mp4");
    return RunFfmpeg(arguments, path) ? path : QString();
}

// A sound file with no picture.
inline QString MakeSoundOnly(const QString &folder, const QString &name, double seconds = 1.0)
{
    const QString path = QDir(folder).filePath(name);
    const QStringList arguments { QStringLiteral("-f"), QStringLiteral("lavfi"),
        QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=%1").arg(seconds),
        QStringLiteral("-f"), QStringLiteral("wav") };
    return RunFfmpeg(arguments, path) ? path : QString();
}

// Writes `bytes` to a new file and returns its path.
inline QString Write(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return QString();
    }
    return path;
}

// `count` bytes of a fixed pseudo-random pattern: no known file format.
inline QByteArray Garbage(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    quint32 state = 0x2545F491u;
    for (char &byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = char(state & 0xFFu);
    }
    return bytes;
}

// The first `count` bytes of the file at `source`.
inline QByteArray Head(const QString &source, int count)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << source.toStdString();
        return QByteArray();
    }
    return file.read(count);
}

} // namespace TestVideos
