#include "db/Outcome.h"

#include "db/ConnectionCore.h"
#include "db/ConnectionTunnel.h"

#include <QMutexLocker>

namespace db {

void Outcome::raiseIfFailed() const {
    if (!ok && !cancelled && error)
        throw error->toAppError();
}

Outcome runGuarded(ConnectionCore& core, const std::function<void(Outcome&)>& fn) {
    Outcome o;
    QMutexLocker lock(&core.sessionLock);
    DbError caught;
    struct Running {
        std::atomic<bool>& flag;
        explicit Running(std::atomic<bool>& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(core.callRunning);
    try {
        // A request queued before close() finds no session.
        if (!core.session)
            raiseDbError(QStringLiteral("Dorvex"),
                         QStringLiteral("Operation is not allowed when the object is closed."));
        fn(o);
    } catch (const AppError& e) {
        o.ok = false;
        caught = DbError::fromAppError(e);
    } catch (const std::exception& e) {
        o.ok = false;
        caught.number = kLayerErrorNumber;
        caught.source = core.session ? core.session->providerName() : QString();
        caught.description = QString::fromLocal8Bit(e.what());
    }
    if (core.session)
        o.diagnostics = core.session->takeDiagnostics();
    if (!o.ok) {
        // Prefer the driver's own record of the error (it keeps SQLSTATE and native code).
        const DbError* match = nullptr;
        for (const DbError& d : o.diagnostics) {
            if (!d.warning && d.number == caught.number && d.description == caught.description) {
                match = &d;
                break;
            }
        }
        if (match) {
            o.error = std::make_shared<DbError>(*match);
        } else {
            o.diagnostics.append(caught);
            o.error = std::make_shared<DbError>(caught);
        }
    }
    ExplainTunnelEnd(core, o);
    // A failure after a cancel request is the cancel itself, and so is a
    // statement the driver stopped early for it; one that ran to its end
    // before the cancel reached it was not cancelled.
    o.cancelled = (!o.ok || o.result.cancelled) && core.cancelRequested.load();
    return o;
}

}  // namespace db
