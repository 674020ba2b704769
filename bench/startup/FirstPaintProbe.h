#pragma once

// Header only: the minimal Qt program the start-up is compared with uses it
// too and links nothing of the program's own.
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

// Watches for the first paint of a window; once that paint has been handled
// it prints the wall-clock time in microseconds since the epoch as
// "FIRST_PAINT_US <n>" and ends the process at once, whatever dialog may be
// open by then.
class FirstPaintProbe : public QObject {
public:
    FirstPaintProbe(QWidget* window, QObject* parent) : QObject(parent), mWindow(window) {}

    // Watches window's first paint from the application's event filter.
    static void watch(QWidget* window) {
        qApp->installEventFilter(new FirstPaintProbe(window, qApp));
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!mSeen && event->type() == QEvent::Paint && watched->isWidgetType() && mWindow &&
            static_cast<QWidget*>(watched)->window() == mWindow) {
            mSeen = true;
            // The rest of the frame paints in the same pass; report after it.
            QTimer::singleShot(0, [] { report(); });
        }
        return false;
    }

private:
    static void report() {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf("FIRST_PAINT_US %lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
        std::fflush(stdout);
        std::_Exit(0);
    }

    QPointer<QWidget> mWindow;
    bool mSeen = false;
};
