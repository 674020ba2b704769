/*
 * Deals with modal windows from timers, because the code that opened one is blocked in its own
 * event loop, where timers still fire. onModalWidget() waits for one expected window and acts on
 * it once; ModalWatchdog closes whatever is still open after its time limit.
 */
#include "ModalDriver.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include <memory>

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
    // The watch belongs to the test: one still waiting when the test ends
    // fails it there, and never acts on a window of a later test.
    auto* timer = new QTimer(testScope());
    // Shared by both handlers, since they run after this function has returned. It tells a watch
    // that is done from one destroyed while still waiting.
    auto finished = std::make_shared<bool>(false);
    const QDeadlineTimer deadline(timeoutMs);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, match, action, deadline, finished] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->isVisible() && match(w)) {
            *finished = true;
            // Stopped before the action runs: the action may start an event loop of its own, in
            // which the timer would fire again.
            timer->stop();
            timer->deleteLater();
            action(w);
        } else if (deadline.hasExpired()) {
            *finished = true;
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the expected modal window did not appear";
            // Closes even a window that did not match, so the code blocked in it can return.
            if (w)
                closeModal(w);
        }
    });
    QObject::connect(timer, &QObject::destroyed, [finished] {
        if (!*finished)
            ADD_FAILURE() << "the test ended before the expected modal window appeared";
    });
    timer->start();
}

ModalWatchdog::ModalWatchdog(int timeoutMs) : mTimer(new QTimer) {
    const QDeadlineTimer deadline(timeoutMs);
    mTimer->setInterval(50);
    QObject::connect(mTimer, &QTimer::timeout, [deadline] {
        if (!deadline.hasExpired())
            return;
        // Closing one modal window can uncover another below it, so this goes on until none is
        // left. The timer keeps running, and a modal window opened after the deadline is closed at
        // the next tick.
        while (QWidget* w = QApplication::activeModalWidget()) {
            QString detail;
            for (QLabel* l : w->findChildren<QLabel*>())
                detail += l->text() + QLatin1Char(' ');
            ADD_FAILURE() << "modal window left open: " << w->objectName().toStdString() << ": "
                          << detail.simplified().left(200).toStdString();
            closeModal(w);
            // A window may refuse to close; without hiding it, this loop would find it again
            // forever.
            if (QApplication::activeModalWidget() == w)
                w->hide();
        }
    });
    mTimer->start();
}

ModalWatchdog::~ModalWatchdog() {
    delete mTimer;
}
