/*
 * Converts between the layer's error records and the AppError exceptions that carry them.
 */
#include "db/DbError.h"

namespace db {

AppError DbError::toAppError() const {
    return AppError(number, source, description);
}

// SQLSTATE, native code and warning flag keep their defaults here.
DbError DbError::fromAppError(const AppError& e) {
    DbError d;
    d.number = e.number();
    d.source = e.source();
    d.description = e.description();
    d.helpFile = e.helpFile();
    d.helpContext = e.helpContext();
    return d;
}

void raiseDbError(const QString& source, const QString& description) {
    throw AppError(kLayerErrorNumber, source, description);
}

}  // namespace db
