#pragma once

#include <QObject>
#include <QtGlobal>
#include <functional>

// The fetches the Database windows wait for while the user goes on working
// in them. Each wait is a local event loop inside the command that ran the
// statement (so that the command, and the frame's run over every window,
// returns only at the end), which makes every other command run inside it.
// A command that would run another statement or close a window must not:
// it ends the waits first (their fetches are cancelled) and runs once every
// one has returned, from the event loop.
namespace FetchWaits {

// A wait is open.
bool active();
// Cancels every open wait's fetch; whatever awaits a sequence of runs (the
// frame's run over every window) stops after the one going on.
void cancelAll();
// Counts the cancels of cancelAll: a sequence of runs that sees it change
// while a run went on stops there.
quint64 cancels();
// Runs then at once when no wait is open; else cancels them all and runs it
// from the event loop once they have returned (not when context is gone by
// then), in place of any command of the same context put off before. True
// when it was put off.
bool afterWaits(QObject* context, std::function<void()> then);

// One open wait, for as long as it lives; cancel ends its fetch.
class Scope {
public:
    explicit Scope(std::function<void()> cancel);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    std::function<void()> mCancel;
};

}  // namespace FetchWaits
