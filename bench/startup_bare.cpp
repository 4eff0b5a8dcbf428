// The yardstick of the start-up benchmark: a bare Qt main window of the
// program's size with a menu bar, and nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.resize(944, 620);
    window.show();
    return app.exec();
}
