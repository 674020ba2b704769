#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

// Acts on the next modal window of class W from inside its modal showing. If
// none opens within timeoutMs the test fails; a window that act leaves open is
// closed after timeoutMs and fails the test, so a test never hangs.
template <class W>
void whenModal(std::function<void(W*)> act, int timeoutMs = 5000) {
    auto* poll = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [=] {
        W* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!w) {
            if (clock->elapsed() > timeoutMs) {
                poll->stop();
                poll->deleteLater();
                ADD_FAILURE() << "no modal " << W::staticMetaObject.className() << " opened";
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        QPointer<W> guard(w);
        act(w);
        if (guard && guard->isVisible())
            QTimer::singleShot(timeoutMs, guard, [guard] {
                if (guard && guard->isVisible()) {
                    ADD_FAILURE() << "modal window left open";
                    guard->reject();
                }
            });
    });
    poll->start();
}

// Sends a key press and its release to w, through the application's event
// filters, as typing it would.
inline void pressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

inline void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            pressKey(w, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        else
            pressKey(w, 0, Qt::NoModifier, QString(c));
    }
}

// The child control of w with the given object name.
template <class T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}
