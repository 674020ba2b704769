// The start-up benchmark's baseline: the least a Qt program does to show a
// main window. With DORVEX_BENCH_EXIT_ON_PAINT=1 it reports its first paint
// and ends, exactly as the program does.
#include "shell/FirstPaintProbe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    window.resize(1000, 700);
    if (FirstPaintProbe::requested())
        app.installEventFilter(new FirstPaintProbe(&window, &app));
    window.show();
    return app.exec();
}
