#pragma once

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <functional>

// Drives a modal dialog from inside its own event loop: once a visible modal
// dialog named objectName is active, action runs on it. If the dialog never
// appears, or is still open timeoutMs after the action, it is rejected and the
// test fails, so a test never hangs on a dialog. The watch belongs to the
// test: still waiting when the test ends, it fails the test there.
inline void whenModal(const QString& objectName, std::function<void(QDialog*)> action,
                      int timeoutMs = 5000) {
    auto* timer = new QTimer(testScope());
    auto deadline = std::make_shared<QDeadlineTimer>(timeoutMs);
    auto finished = std::make_shared<bool>(false);
    timer->setInterval(5);
    QObject::connect(timer, &QObject::destroyed, [finished, objectName] {
        if (!*finished)
            ADD_FAILURE() << "the test ended before " << objectName.toStdString() << " appeared";
    });
    QObject::connect(timer, &QTimer::timeout, [=]() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible() && dialog->objectName() == objectName) {
            *finished = true;
            timer->stop();
            timer->deleteLater();
            QPointer<QDialog> guard(dialog);
            action(dialog);
            QTimer::singleShot(timeoutMs, testScope(), [guard, objectName]() {
                if (guard && guard->isVisible()) {
                    ADD_FAILURE() << objectName.toStdString() << " left open";
                    guard->reject();
                }
            });
        } else if (deadline->hasExpired()) {
            *finished = true;
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << objectName.toStdString() << " never appeared";
            if (dialog)
                dialog->reject();
        }
    });
    timer->start();
}

template <typename T>
T* child(QWidget* parent, const char* name) {
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << "no control " << name;
    return w;
}

// A key press and release sent to widget, as the keyboard would.
inline void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}
