// The start-up benchmark's baseline: the least a Qt program does to show a
// main window. It reports its first paint and ends, exactly as the frame's
// start-up executable does.
#include "FirstPaintProbe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    window.resize(1000, 700);
    FirstPaintProbe::watch(&window);
    window.show();
    return app.exec();
}
