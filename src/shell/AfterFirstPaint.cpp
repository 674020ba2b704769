#include "shell/AfterFirstPaint.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(QWidget* window, std::function<void()> action)
        : QObject(qApp), mWindow(window), mAction(std::move(action)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && mWindow &&
            static_cast<QWidget*>(watched)->window() == mWindow) {
            qApp->removeEventFilter(this);
            // The rest of the window paints in the same pass and what is
            // already queued runs first; act on the turn after that.
            QTimer::singleShot(0, mWindow, [window = mWindow, action = std::move(mAction)] {
                if (window)
                    QTimer::singleShot(0, window, action);
            });
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> mWindow;
    std::function<void()> mAction;
};

}  // namespace

void AfterFirstPaint(QWidget* window, std::function<void()> action) {
    qApp->installEventFilter(new FirstPaintWatcher(window, std::move(action)));
}
