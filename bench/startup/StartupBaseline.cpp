// The start-up benchmarks' baseline: the least a Qt program does to show a
// main window. Built twice: with the probe it reports its first paint and
// ends, exactly as the frame's start-up executable does; without it
// (dorvex_baseline_window) it is a plain program that runs until it is ended,
// watched from outside on a real X display as the program itself is.
#include <QApplication>
#include <QMainWindow>
#include <QScreen>

#ifdef DORVEX_REPORT_FIRST_PAINT
#include "FirstPaintProbe.h"
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    // The first size of the program's frame (app/FirstFrameGeometry): four
    // fifths of the available area, centred, so both paint as much.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QRect frame(QPoint(0, 0), available.size() * 4 / 5);
    frame.moveCenter(available.center());
    window.setGeometry(frame);
#ifdef DORVEX_REPORT_FIRST_PAINT
    FirstPaintProbe::watch(&window);
#endif
    window.show();
    return app.exec();
}
