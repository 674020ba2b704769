/*
 * Polls QApplication for the active modal widget from timers, which keep firing inside the nested
 * event loop a modal dialog runs. onModalWidget is armed before the dialog opens and acts once;
 * ModalWatchdog keeps ticking for as long as it lives and clears whatever is still open after its
 * deadline.
 */
#include "ModalDriver.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QTimer>

namespace {

void closeModal(QWidget* w) {
    if (auto* d = qobject_cast<QDialog*>(w))
        d->done(0);
    else
        w->close();
}

}  // namespace

void onModalWidget(const std::function<bool(QWidget*)>& match,
                   const std::function<void(QWidget*)>& action, int timeoutMs) {
    auto* timer = new QTimer(qApp);
    const QDeadlineTimer deadline(timeoutMs);
    timer->setInterval(10);
    // Captures by value, because the function returns long before the first tick.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, match, action, deadline] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->isVisible() && match(w)) {
            // Stopped before action runs: action may open another dialog, whose event loop would
            // otherwise fire this timer again.
            timer->stop();
            timer->deleteLater();
            action(w);
        } else if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the expected modal window did not appear";
            if (w)
                closeModal(w);
        }
    });
    timer->start();
}

ModalWatchdog::ModalWatchdog(int timeoutMs) : mTimer(new QTimer) {
    const QDeadlineTimer deadline(timeoutMs);
    mTimer->setInterval(50);
    QObject::connect(mTimer, &QTimer::timeout, [deadline] {
        if (!deadline.hasExpired())
            return;
        // Nested dialogs are closed from the top down, one failure for each.
        while (QWidget* w = QApplication::activeModalWidget()) {
            QString detail;
            for (QLabel* l : w->findChildren<QLabel*>())
                detail += l->text() + QLatin1Char(' ');
            ADD_FAILURE() << "modal window left open: " << w->objectName().toStdString() << ": "
                          << detail.simplified().left(200).toStdString();
            closeModal(w);
            // A window that refuses to close would stay active and keep this loop spinning, so it
            // is hidden.
            if (QApplication::activeModalWidget() == w)
                w->hide();
        }
    });
    mTimer->start();
}

ModalWatchdog::~ModalWatchdog() {
    delete mTimer;
}
