/*
 * Supplies what a driver session inherits unless it overrides it: placeholders, plain transaction
 * statements and a locked list of diagnostics.
 */
#include "db/Driver.h"

#include <QMutexLocker>

namespace db {

QString DriverSession::placeholder(int) const {
    return QStringLiteral("?");
}

void DriverSession::beginTransaction() {
    executeWithParams(QStringLiteral("BEGIN"), {});
}

void DriverSession::commit() {
    executeWithParams(QStringLiteral("COMMIT"), {});
}

void DriverSession::rollback() {
    executeWithParams(QStringLiteral("ROLLBACK"), {});
}

QList<DbError> DriverSession::takeDiagnostics() {
    QMutexLocker lock(&mDiagnosticsLock);
    QList<DbError> out;
    // The swap empties the list under the lock, so no record is handed out twice.
    out.swap(mDiagnostics);
    return out;
}

void DriverSession::addDiagnostic(const DbError& error) {
    QMutexLocker lock(&mDiagnosticsLock);
    mDiagnostics.append(error);
}

void DriverSession::fail(const DbError& error) {
    // Recorded before the throw, because the AppError omits SQLSTATE and native code.
    addDiagnostic(error);
    throw error.toAppError();
}

}  // namespace db
