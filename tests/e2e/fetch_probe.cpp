// Starts the data module the way the program does and fetches one chapter, so
// an end-to-end run can try an installation as another user without a
// display. Prints the start-up message (if any), then the chapter's title and
// file; exits 0 when the chapter was fetched, 1 otherwise.
// Arguments: the chapter number, the settings file to use.

#include "chapters/ChapterQuery.h"
#include "platform/app/Exception.h"
#include "shell/ApplicationInfo.h"
#include "shell/TdmPenwick.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        out << "usage: fetch_probe <chapter> <settings file>\n";
        return 2;
    }
    TAppInfo::Initialize();
    try {
        TdmPenwick dataModule(arguments[2]);
        try {
            dataModule.DataModuleCreate();
        } catch (const Exception &e) {
            out << "start-up: " << e.message() << "\n";
        }
        const ChapterQuery::Chapter chapter = ChapterQuery::Fetch(
            dataModule.PenwickQuery, arguments[1].toInt(), TAppInfo::TempPath());
        out << "title: " << chapter.Title << "\nfile: " << chapter.FileName << "\n";
        dataModule.DataModuleDestroy();
    } catch (const Exception &e) {
        out << "fetch: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
