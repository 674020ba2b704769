#pragma once

#include <QWidget>
#include <functional>

// Drives real modal windows in widget tests. onModal waits (polling the event
// loop's timers) for the active modal widget to be a T, then calls action on
// it; a window that does not come within timeoutMs fails the test, and any
// modal widget then open is closed, so the test goes on instead of hanging.
void onModalWidget(const std::function<bool(QWidget*)>& match,
                   const std::function<void(QWidget*)>& action, int timeoutMs = 5000);

template <typename T>
void onModal(const std::function<void(T*)>& action, int timeoutMs = 5000) {
    onModalWidget([](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
                  [action](QWidget* w) { action(qobject_cast<T*>(w)); }, timeoutMs);
}

// Closes every modal widget still open after timeoutMs while it lives, failing
// the test for each: a guard against a dialog nobody answers.
class ModalWatchdog {
public:
    explicit ModalWatchdog(int timeoutMs = 10000);
    ~ModalWatchdog();

private:
    class QTimer* mTimer;
};
