#pragma once

// Short video clips for tests, made with ffmpeg in a folder the test owns,
// and files that look like videos but are not.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <tuple>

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
    // ffmpeg's name of the container.
    const char *format = "mp4";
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
// frames far apart) with a tone when `audio`; H.264 in `format` (MP4 with its
// index at the end unless `indexFirst`). Returns its path, or an empty string after a reported
// failure.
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
              << QString::fromLatin1(clip.format);
    return RunFfmpeg(arguments, path) ? path : QString();
}

// A Matroska file with `seconds` of sound and a video track that holds no
// picture: its every packet is dropped.
inline QString MakePictureless(const QString &folder, const QString &name, double seconds = 30)
{
    const QString path = QDir(folder).filePath(name);
    const QStringList arguments { QStringLiteral("-f"), QStringLiteral("lavfi"),
        QStringLiteral("-i"),
        QStringLiteral("sine=frequency=300:sample_rate=8000:duration=%1").arg(seconds),
        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("testsrc2=size=160x120:rate=25:duration=1"), QStringLiteral("-map"),
        QStringLiteral("1:v"), QStringLiteral("-map"), QStringLiteral("0:a"),
        QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
        QStringLiteral("ultrafast"), QStringLiteral("-bsf:v"), QStringLiteral("noise=dropamount=1"),
        QStringLiteral("-c:a"), QStringLiteral("libopus"), QStringLiteral("-b:a"),
        QStringLiteral("6k"), QStringLiteral("-f"), QStringLiteral("matroska") };
    return RunFfmpeg(arguments, path) ? path : QString();
}

// A Matroska file's bytes with the picture size its header declares changed
// from `stored` to `declared`: the PixelWidth and PixelHeight elements, each
// written in two bytes (sizes from 256 to 65535), are rewritten in place.
// The pictures themselves keep their size.
inline QByteArray WithDeclaredSize(QByteArray matroska, QSize stored, QSize declared)
{
    const auto element = [](char id, int value) {
        const char bytes[] = { id, char(0x82), char(value >> 8), char(value & 0xFF) };
        return QByteArray(bytes, sizeof bytes);
    };
    const char pixelWidth = char(0xB0);
    const char pixelHeight = char(0xBA);
    for (const auto &[id, from, to] : { std::tuple { pixelWidth, stored.width(), declared.width() },
             std::tuple { pixelHeight, stored.height(), declared.height() } }) {
        const QByteArray old = element(id, from);
        if (matroska.count(old) != 1) {
            ADD_FAILURE() << "the header does not hold " << from << " once";
            return QByteArray();
        }
        matroska.replace(old, element(id, to));
    }
    return matroska;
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
