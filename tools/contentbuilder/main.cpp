// penwick-content: makes a complete content installation for Penwick.

#include "DemoVideos.h"

#include "platform/db/ContentBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <atomic>
#include <csignal>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

// Printed to stderr after a refusal, with exit code 2, and to stdout for --help, with exit code 0.
const char Usage[]
    = "Usage: penwick-content [options] [--] <target folder> [<video1> <title1> ... <video8> "
      "<title8>]\n"
      "\n"
      "Makes a complete Penwick content installation in <target folder>, the folder\n"
      "that the program uses as its data folder (<common application data>/Penwick,\n"
      "for example /var/lib/Penwick, or $PENWICK_COMMON_APPDATA/Penwick):\n"
      "  EDBConfig.EDBCfg            engine configuration with the user \"sa\"\n"
      "  Penwick.key                 the engine's passwords (owner or group only)\n"
      "  Penwick2014/EDBDatabase.EDBCat  content database, table Chapters (8 rows)\n"
      "  Temp/                       empty folder for the chapter files\n"
      "\n"
      "Give eight video files, each followed by its chapter title (the title alone,\n"
      "e.g. \"Introduction\"; the program shows \"Chapter 1:  Introduction\"), or\n"
      "--demo alone to make eight short demonstration videos with ffmpeg.\n"
      "\n"
      "Options stand before the target; \"--\" ends them, so that a target or title\n"
      "that starts with \"-\" is taken as it is.\n"
      "\n"
      "The target folder must not exist or be empty, and must not be a symbolic link.\n"
      "Folders missing above it are made (0700, or 0755 with --group); the nearest\n"
      "one that exists must be writable. The installation is built in a hidden\n"
      "folder beside it and moved into place only when complete; an interrupted run\n"
      "removes its work folders and the folders it made; a later run removes the work\n"
      "folders of a killed one.\n"
      "\n"
      "Installing for every user of the machine (as root):\n"
      "  groupadd penwick                    make the group once\n"
      "  usermod -aG penwick alice           add each user who may use the content\n"
      "                                      (the user logs in again afterwards)\n"
      "  penwick-content --group penwick /var/lib/Penwick intro.mp4 \"Introduction\" ...\n"
      "Members of the group enter the installation (0750), read the key file,\n"
      "configuration and database (0640) and write their chapter files to Temp\n"
      "(1770, sticky: nobody removes another's files). Without --group the\n"
      "installation belongs to the user who makes it alone: folders 0700, files\n"
      "0600, whatever the umask.\n"
      "\n"
      "Options:\n"
      "  --demo          make the demonstration videos (needs ffmpeg, fonts-liberation)\n"
      "  --group NAME    let the members of group NAME use the installation\n"
      "  -h, --help      show this text\n";

// Set once by the signal watcher; the builder and DemoVideos::Make get a pointer to it, and main
// reads it to decide whether to re-raise the signal.
std::atomic<bool> interrupted { false };
// Stored before interrupted is set, so once interrupted reads true, main re-raises the signal that
// was taken rather than 0.
std::atomic<int> interruptSignal { 0 };

// Filled by parse; rest holds everything after the target: video and title pairs, and empty with
// --demo.
struct Options
{
    bool help = false;
    bool demo = false;
    QString group;
    QString target;
    QStringList rest;
};

// Options stand before the target; "--" ends them. Returns an empty text or
// the reason the arguments are refused.
QString parse(const QStringList &arguments, Options &options)
{
    // After the loop, i is the index of the target: the first argument that is not an option, the
    // one after "--", or a lone "-". For example, with --group staff /x a.mp4 Intro, --group takes
    // index 1, the loop stops at 2, the target is /x and rest is a.mp4 Intro.
    int i = 0;
    for (; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--")) {
            ++i;
            break;
        }
        if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-"))
            break;
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            options.help = true;
        } else if (argument == QLatin1String("--demo")) {
            options.demo = true;
        } else if (argument == QLatin1String("--group")) {
            // A trailing --group with no value is refused before index i + 1 is read.
            if (i + 1 >= arguments.size())
                return QStringLiteral("--group needs a group name");
            options.group = arguments[++i];
            if (options.group.isEmpty())
                return QStringLiteral("--group needs a group name");
        } else if (argument.startsWith(QLatin1String("--group="))) {
            // The call mid(8) skips the eight characters of "--group=".
            options.group = argument.mid(8);
            if (options.group.isEmpty())
                return QStringLiteral("--group needs a group name");
        } else {
            return QStringLiteral("unknown option %1").arg(argument);
        }
    }
    // Help wins over the target checks, so -h alone needs no target; an unknown option anywhere
    // among the options is still refused, because the loop returns at once.
    if (options.help)
        return QString();
    if (i >= arguments.size())
        return QStringLiteral("no target folder given");
    options.target = arguments[i];
    options.rest = arguments.mid(i + 1);
    if (options.demo && !options.rest.isEmpty())
        return QStringLiteral("--demo takes no videos or titles");
    // An odd count means a video with no title; a target given with no pairs passes here and is
    // left to the builder.
    if (!options.demo && options.rest.size() % 2 != 0)
        return QStringLiteral("every video needs a title after it");
    return QString();
}

// Ctrl-C, SIGTERM and SIGHUP are taken by a thread of their own: it marks
// the run as interrupted and stops a running video maker; the build stops at
// its next step and its work folders are removed on the way out.
void watchSignals(const sigset_t &stopSignals)
{
    // The detached thread takes at most one signal; a later stop signal stays pending, because it
    // is blocked in every thread.
    std::thread([stopSignals] {
        int taken = 0;
        // On failure the thread ends, and the stop signals, blocked everywhere, are never acted
        // on.
        if (sigwait(&stopSignals, &taken) != 0)
            return;
        interruptSignal = taken;
        interrupted = true;
        // Ends a running ffmpeg at once instead of waiting for its video to finish; between videos
        // there is no pid, and nothing is sent.
        DemoVideos::StopRunning();
    }).detach();
}

int run(const Options &options, QTextStream &out, QTextStream &err)
{
    try {
        ContentBuilder builder;
        builder.Group = options.group;
        builder.Interrupted = &interrupted;
        // Checked first, so a demo build does not make its videos in vain.
        ContentBuilder::CheckTarget(QDir::cleanPath(QFileInfo(options.target).absoluteFilePath()));
        builder.CheckGroup();
        if (options.demo) {
            const QString prefix = QStringLiteral("penwick-content-");
            // Work folders left by killed demo runs share this prefix under the temporary folder;
            // they are removed before this run makes its own.
            ContentBuilder::RemoveStaleWorkFolders(QDir::tempPath(), prefix);
            // QTemporaryDir replaces XXXXXX with random characters; the folder and the videos in
            // it are removed when videos goes out of scope, whether Build returns or throws.
            QTemporaryDir videos(
                QDir::tempPath() + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX"));
            if (!videos.isValid())
                throw EContentError(QStringLiteral("No work folder for the videos can be made."));
            // Declared after videos, so it is destroyed first: the descriptor from LockWorkFolder
            // is closed before the folder is removed, and a negative fd is not closed.
            struct Lock
            {
                int fd;
                ~Lock()
                {
                    if (fd >= 0)
                        ::close(fd);
                }
            } lock { ContentBuilder::LockWorkFolder(videos.path()) };
            // Build receives a callback here instead of a list; the callback returns the chapters
            // that DemoVideos::Make wrote into the work folder.
            builder.Build(options.target, [&] {
                out << "Making the demonstration videos...\n";
                out.flush();
                return DemoVideos::Make(videos.path(), &interrupted);
            });
        } else {
            QList<ContentBuilder::Chapter> chapters;
            // Pairs the rest as a video and then its title; parse has refused an odd count, and
            // the i + 1 bound keeps any last element unpaired.
            for (int i = 0; i + 1 < options.rest.size(); i += 2)
                chapters.append({ options.rest[i], options.rest[i + 1] });
            builder.Build(options.target, chapters);
        }
    } catch (const Exception &e) {
        // Any Exception after an interrupt is reported as the interruption, whatever its own
        // message, because a stop makes DemoVideos and a killed ffmpeg throw.
        if (interrupted)
            err << "penwick-content: interrupted; the work folders are removed and nothing was "
                   "installed.\n";
        else
            err << "penwick-content: " << e.message() << "\n";
        // Exit code 1 marks a failed or interrupted build.
        return 1;
    }
    out << "Content installed in " << options.target << "\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Blocked before any thread starts, so every thread inherits it and only
    // the watcher takes these stopSignals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Started only after the mask is set, so the watcher too has these signals blocked, as sigwait
    // needs.
    watchSignals(stopSignals);

    int result = 0;
    {
        // Scoped so that the application and the streams end, flushing out and err, before a
        // re-raised signal ends the process.
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);

        Options options;
        // The program name is dropped; parse sees only the options, the target and the pairs.
        const QString problem = parse(app.arguments().mid(1), options);
        if (!problem.isEmpty()) {
            err << "penwick-content: " << problem << "\n\n" << Usage;
            return 2;
        }
        if (options.help) {
            out << Usage;
            return 0;
        }
        result = run(options, out, err);
    }
    // Ends the way the signal would have ended it, now that the work
    // folders are gone.
    if (interrupted && result != 0) {
        // Reached only with interrupted true, so the watcher has already stored a real signal.
        const int signal = interruptSignal;
        // Restores the default action, so the raise below ends the process with this signal as its
        // status.
        std::signal(signal, SIG_DFL);
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        // Unblocked only in this thread and only for this signal; raise then delivers it to this
        // thread at once.
        pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
        std::raise(signal);
    }
    // An interrupt that arrives after a successful build does not re-raise: the installation
    // stands and 0 is returned.
    return result;
}
