// penwick-content: makes a complete content installation for Penwick.

#include "DemoVideos.h"

#include "platform/db/ContentBuilder.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

const char Usage[]
    = "Usage: penwick-content [--demo] <target folder> [<video1> <title1> ... <video8> <title8>]\n"
      "\n"
      "Makes a complete Penwick content installation in <target folder>, the folder\n"
      "that the program uses as its data folder (<common application data>/Penwick,\n"
      "for example /var/lib/Penwick, or $PENWICK_COMMON_APPDATA/Penwick):\n"
      "  EDBConfig.EDBCfg            engine configuration with the user \"sa\"\n"
      "  Penwick.key                 the engine's passwords (owner-only)\n"
      "  Penwick2014/EDBDatabase.EDBCat  content database, table Chapters (8 rows)\n"
      "  Temp/                       empty folder for the chapter files\n"
      "\n"
      "Give eight video files, each followed by its chapter title (the title alone,\n"
      "e.g. \"Introduction\"; the program shows \"Chapter 1:  Introduction\"), or\n"
      "--demo alone to make eight short demonstration videos with ffmpeg.\n"
      "\n"
      "The target folder must not exist or be empty; its parent must exist. The\n"
      "installation is built beside it and moved into place only when complete.\n"
      "\n"
      "Options:\n"
      "  --demo     make the demonstration videos (needs ffmpeg, fonts-liberation)\n"
      "  -h, --help show this text\n";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList arguments = app.arguments().mid(1);
    if (arguments.contains(QStringLiteral("-h")) || arguments.contains(QStringLiteral("--help"))) {
        out << Usage;
        return 0;
    }
    const bool demo = arguments.removeAll(QStringLiteral("--demo")) > 0;
    for (const QString &argument : arguments) {
        if (argument.startsWith(QLatin1String("--"))) {
            err << "penwick-content: unknown option " << argument << "\n" << Usage;
            return 2;
        }
    }
    if (arguments.isEmpty()) {
        err << "penwick-content: no target folder given\n\n" << Usage;
        return 2;
    }
    const QString target = arguments.takeFirst();
    if (demo && !arguments.isEmpty()) {
        err << "penwick-content: --demo takes no videos or titles\n";
        return 2;
    }
    if (!demo && arguments.size() % 2 != 0) {
        err << "penwick-content: every video needs a title after it\n";
        return 2;
    }

    try {
        // Checked first, so a demo build does not make its videos in vain.
        ContentBuilder::CheckTarget(target);
        QList<ContentBuilder::Chapter> chapters;
        QTemporaryDir videos;
        if (demo) {
            if (!videos.isValid())
                throw EContentError(QStringLiteral("No work folder for the videos can be made."));
            out << "Making the demonstration videos...\n";
            out.flush();
            chapters = DemoVideos::Make(videos.path());
        } else {
            for (int i = 0; i + 1 < arguments.size(); i += 2)
                chapters.append({ arguments[i], arguments[i + 1] });
        }
        ContentBuilder().Build(target, chapters);
    } catch (const Exception &e) {
        err << "penwick-content: " << e.message() << "\n";
        return 1;
    }
    out << "Content installed in " << target << "\n";
    return 0;
}
