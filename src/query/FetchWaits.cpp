#include "query/FetchWaits.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <utility>
#include <vector>

namespace FetchWaits {

namespace {

struct PutOff {
    QPointer<QObject> context;
    std::function<void()> then;
};

std::vector<std::function<void()>*>& openWaits() {
    static std::vector<std::function<void()>*> waits;
    return waits;
}

std::vector<PutOff>& putOff() {
    static std::vector<PutOff> commands;
    return commands;
}

quint64 gCancels = 0;

// The commands put off, each in a turn of the event loop of its own; one
// that finds a wait open again (an earlier one ran a statement) waits for
// that one too.
void runPutOff() {
    if (active() || putOff().empty())
        return;
    PutOff next = std::move(putOff().front());
    putOff().erase(putOff().begin());
    if (next.context)
        QMetaObject::invokeMethod(
            next.context.data(),
            [then = std::move(next.then)] {
                then();
                runPutOff();
            },
            Qt::QueuedConnection);
    else
        runPutOff();
}

}  // namespace

bool active() {
    return !openWaits().empty();
}

void cancelAll() {
    ++gCancels;
    // A cancel may end its wait's fetch at once; the list is walked as it stands.
    const std::vector<std::function<void()>*> waits = openWaits();
    for (std::function<void()>* cancel : waits)
        (*cancel)();
}

quint64 cancels() {
    return gCancels;
}

bool afterWaits(QObject* context, std::function<void()> then) {
    if (!active()) {
        then();
        return false;
    }
    // A command pressed again, or another of the same window, replaces the
    // one put off before: only the last runs.
    std::erase_if(putOff(), [context](const PutOff& p) { return p.context == context; });
    putOff().push_back({context, std::move(then)});
    cancelAll();
    return true;
}

Scope::Scope(std::function<void()> cancel) : mCancel(std::move(cancel)) {
    openWaits().push_back(&mCancel);
}

Scope::~Scope() {
    std::vector<std::function<void()>*>& waits = openWaits();
    std::erase(waits, &mCancel);
    if (waits.empty() && !putOff().empty())
        QTimer::singleShot(0, [] { runPutOff(); });
}

}  // namespace FetchWaits
