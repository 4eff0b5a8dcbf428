// Fetches a 256 MB chapter from a content installation and compares the time
// with `cp` of the same bytes in the same run; reports the peak memory the
// fetch adds to the process. Targets: ratio >= 0.8, peak < 64 MB.
// Usage: bench_chapter_fetch [work folder] (default: the system temp folder).

#include "bench_support.h"
#include "chapters/ChapterQuery.h"
#include "platform/db/ContentBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <random>

namespace {

// 256 MiB, 268,435,456 bytes; the report divides it by 1e6, so it prints as 268 MB.
constexpr qint64 ChapterBytes = 256LL * 1024 * 1024;

// Writing 5 to clear_refs makes Linux reset the process's peak resident size (VmHWM) to its
// current size, so the next VmHWM read covers only what follows; if the file cannot be opened, the
// old peak stays and the figure can only come out larger.
void resetPeak()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

// Fills `fileName` with `size` pseudo-random bytes from a fixed seed, so every run builds and
// fetches the same content; false on any open or write failure.
bool writeRandom(const QString &fileName, qint64 size)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::mt19937_64 random(2014);
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    // Each pass fills a whole 1 MiB chunk but writes only what is left: for 4,096 bytes one pass
    // writes 4,096, and for ChapterBytes 256 passes write 1 MiB each.
    for (qint64 done = 0; done < size; done += chunk.size()) {
        auto *words = reinterpret_cast<quint64 *>(chunk.data());
        for (size_t i = 0; i < chunk.size() / sizeof(quint64); ++i)
            words[i] = random();
        if (file.write(chunk.constData(), qMin<qint64>(chunk.size(), size - done)) < 0)
            return false;
    }
    return true;
}

// Sizes are compared first, so the loop can read both files in step, 1 MiB at a time, and stop at
// the first block that differs.
bool sameBytes(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        if (fa.read(1 << 20) != fb.read(1 << 20))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QTemporaryDir work(base + QStringLiteral("/bench_chapter_fetch-XXXXXX"));
    if (!work.isValid()) {
        std::fprintf(stderr, "no work folder in %s\n", qPrintable(base));
        return 1;
    }
    const QString source = work.filePath(QStringLiteral("chapter.bin"));
    const QString small = work.filePath(QStringLiteral("small.bin"));
    if (!writeRandom(source, ChapterBytes) || !writeRandom(small, 4096)) {
        std::fprintf(stderr, "cannot write the source files\n");
        return 1;
    }
    const QString data = work.filePath(QStringLiteral("Penwick"));
    // The big chapter is listed first, and the loop fetches chapter 1; seven 4 KiB chapters named
    // Small 2 to Small 8 share one source file.
    QList<ContentBuilder::Chapter> chapters { { source, QStringLiteral("Big") } };
    for (int i = 2; i <= 8; ++i)
        chapters.append({ small, QStringLiteral("Small %1").arg(i) });
    try {
        ContentBuilder().Build(data, chapters);
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    // Once the installation is built, only `source` is still needed, for cp and the final byte
    // check.
    QFile::remove(small);

    BenchSupport::Content content(data);
    Engine &engine = content.engine;
    Session &session = content.session;
    Database &database = content.database;
    Query &query = content.query;

    double bestFetch = 1e9, bestCopy = 1e9;
    qint64 worstPeak = 0;
    const QString copy = work.filePath(QStringLiteral("copy.bin"));
    try {
        engine.SetActive(true);
        session.SetConnected(true);
        database.Open();
        // Round 0 warms the page cache for both sides and is not counted.
        for (int round = 0; round <= 3; ++round) {
            QElapsedTimer timer;
            timer.start();
            // The cp time includes starting the process; a non-zero exit ends the run with 1.
            if (QProcess::execute(QStringLiteral("cp"), { source, copy }) != 0) {
                std::fprintf(stderr, "cp failed\n");
                return 1;
            }
            const double copySeconds = timer.nsecsElapsed() / 1e9;
            QFile::remove(copy);

            // Peak added is the highest resident size during the fetch minus the resident size
            // just before it, both in KiB.
            const qint64 baseline = BenchSupport::StatusKiB("VmRSS:");
            resetPeak();
            timer.restart();
            const ChapterQuery::Chapter fetched
                = ChapterQuery::Fetch(query, 1, engine.TempTablesPath);
            const double fetchSeconds = timer.nsecsElapsed() / 1e9;
            const qint64 peak = BenchSupport::StatusKiB("VmHWM:") - baseline;
            // The bytes are compared on the last round only, after the timer has been read.
            if (round == 3 && !sameBytes(source, fetched.FileName)) {
                std::fprintf(stderr, "the fetched file differs from its source\n");
                return 1;
            }
            // Each round removes its fetched file and its copy, so the rounds do not leave 512 MiB
            // apiece in the work folder.
            QFile::remove(fetched.FileName);
            worstPeak = qMax(worstPeak, peak);
            if (round > 0) {
                bestCopy = qMin(bestCopy, copySeconds);
                bestFetch = qMin(bestFetch, fetchSeconds);
            }
        }
        engine.SetActive(false);
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }

    const double mb = ChapterBytes / 1e6;
    std::printf("chapter size        %.0f MB\n", mb);
    std::printf("fetch               %.3f s  (%.0f MB/s)\n", bestFetch, mb / bestFetch);
    std::printf("cp                  %.3f s  (%.0f MB/s)\n", bestCopy, mb / bestCopy);
    // Best copy time over best fetch time: cp at 0.40 s against a fetch at 0.50 s gives 0.80, just
    // on target.
    std::printf("throughput ratio    %.2f  (fetch / cp, target >= 0.8)\n", bestCopy / bestFetch);
    // worstPeak is in KiB, so dividing by 1024 gives MiB: 40,960 KiB prints as 40.0.
    std::printf("peak memory added   %.1f MB  (target < 64 MB)\n", worstPeak / 1024.0);
    return 0;
}
