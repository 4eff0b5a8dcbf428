// The chapter frame against content that tries to reach beyond the chapter
// file, against a second running copy sharing the temporary folder, and
// against a temporary folder with room for little more than one chapter.
#include "support/OpenWatch.h"
#include "test_chapters_support.h"

#include <QProcess>
#include <QRegularExpression>
#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A UDP port of the loopback address that nobody uses right now.
int FreeUdpPort()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// Whether a UDP socket of this process is bound to `port`: the socket tables
// of /proc/self/net name the port and the socket's inode, and an open
// descriptor of this process links to that inode.
bool UdpPortBound(int port)
{
    for (const char *table : { "/proc/self/net/udp", "/proc/self/net/udp6" }) {
        std::ifstream lines(table);
        std::string line;
        std::getline(lines, line); // the heading
        while (std::getline(lines, line)) {
            const QStringList fields
                = QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (fields.size() < 10
                || fields[1].section(QLatin1Char(':'), 1).toInt(nullptr, 16) != port)
                continue;
            const QByteArray socket = QStringLiteral("socket:[%1]").arg(fields[9]).toLatin1();
            for (const QString &fd : QDir(QStringLiteral("/proc/self/fd")).entryList()) {
                char target[64] = {};
                const QByteArray link = QByteArray("/proc/self/fd/") + fd.toLatin1();
                if (::readlink(link.constData(), target, sizeof target - 1) > 0 && socket == target)
                    return true;
            }
        }
    }
    return false;
}

// Looks, on a thread of its own, for a UDP socket of this process bound to
// `port` for as long as it lives.
class UdpPortWatch
{
public:
    explicit UdpPortWatch(int port)
        : m_thread([this, port] {
            while (!m_done) {
                if (UdpPortBound(port))
                    m_seen = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        })
    {
    }
    ~UdpPortWatch()
    {
        m_done = true;
        m_thread.join();
    }
    bool Seen() const { return m_seen; }

private:
    std::atomic<bool> m_done { false };
    std::atomic<bool> m_seen { false };
    std::thread m_thread;
};

// A chapter holding a session description, the text a network player is given
// to receive a stream: it names ports on this machine to listen on.
TEST_F(ChaptersFrame, ASessionDescriptionChapterIsRefusedAndOpensNoSocket)
{
    const int port = FreeUdpPort();
    ASSERT_GT(port, 0);
    const QByteArray description = QStringLiteral("v=0\r\n"
                                                  "o=- 0 0 IN IP4 127.0.0.1\r\n"
                                                  "s=Chapter\r\n"
                                                  "c=IN IP4 127.0.0.1\r\n"
                                                  "t=0 0\r\n"
                                                  "m=video %1 RTP/AVP 96\r\n"
                                                  "a=rtpmap:96 H264/90000\r\n")
                                       .arg(port)
                                       .toLatin1();
    ChangeContent(
        install.DataPath(), "UPDATE Chapters SET RawData = ? WHERE Chapter = 6", description);
    {
        const UdpPortWatch watch(port);
        EXPECT_FALSE(play(6));
        EXPECT_FALSE(watch.Seen()) << "the player listened on port " << port;
    }
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QLatin1String("Chapter 6 \"Title 6\" cannot be played: ")))
        << errors[0].toStdString();
    // Refused for what it is, not after the start's time ran out.
    EXPECT_FALSE(errors[0].contains(QLatin1String("does not start"))) << errors[0].toStdString();
    EXPECT_EQ(caption(), "Play");
    EXPECT_EQ(frame->RzLabel1->text(), "0.00");
}

// Texts that name other files to play in their place: ffmpeg's lists and
// streaming manifests, and mpv's own edit lists, cue sheets and playlists.
// `%1` stands for the name of the file they name.
struct ListFormat
{
    const char *name;
    const char *text;
};
const ListFormat ListFormats[] = {
    { "concat list", "ffconcat version 1.0\nfile '%1'\n" },
    { "HLS manifest",
        "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:0\n"
        "#EXTINF:0.6,\n%1\n#EXT-X-ENDLIST\n" },
    { "DASH manifest",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" "
        "mediaPresentationDuration=\"PT0.6S\" minBufferTime=\"PT1S\" "
        "profiles=\"urn:mpeg:dash:profile:isoff-on-demand:2011\">\n"
        " <Period>\n  <AdaptationSet mimeType=\"video/mp4\">\n"
        "   <Representation id=\"1\" bandwidth=\"100000\" width=\"160\" height=\"120\">\n"
        "    <BaseURL>%1</BaseURL>\n"
        "   </Representation>\n  </AdaptationSet>\n </Period>\n</MPD>\n" },
    { "mpv edit list", "# mpv EDL v0\n%1\n" },
    { "cue sheet",
        "FILE \"%1\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
        "  TRACK 02 AUDIO\n    INDEX 01 00:00:10\n" },
    { "playlist", "#EXTM3U\n#EXTINF:1,Chapter\n%1\n" },
};

// A chapter whose bytes are a list naming a video planted beside it in the
// shared temporary folder (by a relative name, in a subfolder, or as a
// symbolic link leading elsewhere) is refused, and nothing but the chapter
// file itself is opened.
TEST_F(ChaptersFrame, AChapterThatNamesOtherFilesIsRefusedAndOpensNothingElse)
{
    const QString temp = install.TempPath();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(temp).mkpath(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::copy(s_short, QDir(temp).filePath(QStringLiteral("planted.mp4"))));
    ASSERT_TRUE(QFile::copy(s_short, QDir(temp).filePath(QStringLiteral("sub/planted.mp4"))));
    const QString target = QDir(elsewhere.path()).filePath(QStringLiteral("target.mp4"));
    ASSERT_TRUE(QFile::copy(s_short, target));
    ASSERT_TRUE(QFile::link(target, QDir(temp).filePath(QStringLiteral("linked.mp4"))));
    const char *const planted[] = { "planted.mp4", "sub/planted.mp4", "linked.mp4" };

    for (const ListFormat &format : ListFormats) {
        for (const char *name : planted) {
            SCOPED_TRACE(std::string(format.name) + " naming " + name);
            ChangeContent(install.DataPath(), "UPDATE Chapters SET RawData = ? WHERE Chapter = 6",
                QString::fromLatin1(format.text).arg(QString::fromLatin1(name)).toUtf8());
            errors.clear();
            OpenWatch watch({ temp, QDir(temp).filePath(QStringLiteral("sub")), elsewhere.path() });
            EXPECT_FALSE(play(6));
            // Anything started late shows up here.
            QTest::qWait(200);
            // Chapter files (this one, and the one before when it is
            // deleted) are all that is opened.
            QStringList opened = watch.Opened();
            EXPECT_TRUE(opened.contains(player->FileName()));
            opened.removeIf([&](const QString &path) {
                return QFileInfo(path).path() == temp && path.endsWith(QLatin1String(".pnk"));
            });
            EXPECT_EQ(opened.join(QLatin1Char(' ')).toStdString(), "");
            const QString error = errors.join(QLatin1Char('\n'));
            EXPECT_EQ(errors.size(), 1) << error.toStdString();
            EXPECT_TRUE(error.startsWith(QLatin1String("Chapter 6 \"Title 6\" cannot be played: ")))
                << error.toStdString();
            EXPECT_FALSE(error.contains(QLatin1String("does not start"))) << error.toStdString();
            EXPECT_EQ(caption(), "Play");
            EXPECT_FALSE(player->Enabled());
        }
    }
    // Real chapters still play after all of them.
    errors.clear();
    EXPECT_TRUE(play(1));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(caption(), "Pause");
}

// Two running copies of the program share the temporary folder: the second
// one's new chapter deletes the chapter files present, but not the one the
// first copy plays, which it can stop and play again.
TEST_F(ChaptersFrame, AnotherCopysNewChapterLeavesThePlayingChapterFile)
{
    QLabel otherPane;
    TfmeChapters other({ c.query, install.TempPath(), &otherPane, &loop, host.chapters, QIcon() });
    other.resize(796, 592);
    other.Init();

    ASSERT_TRUE(play(1));
    const QString playing = player->FileName();
    // A file left by a copy that has ended is nobody's.
    TestVideos::Write(install.TempPath(), QStringLiteral("{0-left-by-an-ended-copy}.pnk"), "old");
    EXPECT_TRUE(play(2, &other));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(playing)) << "the other copy deleted the playing chapter file";
    QStringList expected { QFileInfo(playing).fileName(),
        QFileInfo(other.VLDSVideoPlayer1->FileName()).fileName() };
    expected.sort();
    QStringList files = chapterFiles();
    files.sort();
    EXPECT_EQ(files, expected);

    // Stopped, the chapter stays the first copy's: "Play" plays it again.
    QTest::mouseClick(frame->btnStop, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return stops == 1; }));
    EXPECT_TRUE(play(3, &other));
    QTest::mouseClick(frame->btnMagic, Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return caption() == "Pause" || !errors.isEmpty(); }));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(caption(), "Pause");
    EXPECT_EQ(player->FileName(), playing);

    // Closed down, the first copy gives its file up and deletes it.
    frame->CloseDown();
    EXPECT_EQ(
        chapterFiles(), QStringList { QFileInfo(other.VLDSVideoPlayer1->FileName()).fileName() });
    other.CloseDown();
    EXPECT_TRUE(chapterFiles().isEmpty());
}

// Set in the copy of this test program that runs in a mount namespace of its
// own, where it may mount a small file system over the temporary folder.
constexpr const char *PrivateMountsVariable = "PENWICK_TEST_PRIVATE_MOUNTS";

// A temporary folder with room for one and a half of the largest chapter: a
// new chapter fits only once the player has let go of the one before and its
// file is deleted. Ten changes in a row all play.
TEST_F(ChaptersFrame, ATempFolderForOneAndAHalfChaptersTakesTenChanges)
{
    if (!qEnvironmentVariableIsSet(PrivateMountsVariable)) {
        // The test runs again in a mount namespace of its own, so the file
        // system it mounts vanishes with it, whatever happens.
        const QString self = QCoreApplication::applicationFilePath();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(PrivateMountsVariable), QStringLiteral("1"));
        QProcess inner;
        inner.setProcessEnvironment(environment);
        inner.setProcessChannelMode(QProcess::MergedChannels);
        const QString name
            = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        inner.start(QStringLiteral("unshare"),
            { QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                self, QStringLiteral("--gtest_filter=ChaptersFrame.") + name });
        if (!inner.waitForStarted(10000))
            GTEST_SKIP() << "unshare cannot be run here: " << inner.errorString().toStdString();
        if (!inner.waitForFinished(300000)) {
            inner.kill();
            inner.waitForFinished(5000);
            FAIL() << "the test in its own mount namespace did not finish";
        }
        const QString output = QString::fromLocal8Bit(inner.readAll());
        if (output.contains(QLatin1String("[  SKIPPED ]"))
            || (inner.exitCode() != 0 && !output.contains(QLatin1String("[ RUN      ]")))) {
            GTEST_SKIP() << "no private mount here: "
                         << output.section(QLatin1Char('\n'), -8).toStdString();
        }
        EXPECT_EQ(inner.exitCode(), 0) << output.toStdString();
        return;
    }

    const qint64 largest = QFileInfo(s_long).size();
    const QByteArray options
        = QByteArray("size=") + QByteArray::number(largest * 3 / 2) + ",mode=0777";
    if (::mount("tmpfs", QFile::encodeName(install.TempPath()).constData(), "tmpfs", 0,
            options.constData())
        != 0) {
        GTEST_SKIP() << "a small file system cannot be mounted here: " << std::strerror(errno);
    }
    for (int change = 1; change <= 10; ++change) {
        SCOPED_TRACE(change);
        EXPECT_TRUE(play(1));
        ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        EXPECT_EQ(caption(), "Pause");
        EXPECT_EQ(chapterFiles().size(), 1);
        // Some playing, so the player reads the file it holds.
        QTest::qWait(50);
    }
}

} // namespace
