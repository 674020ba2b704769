#pragma once

#include "app/AppError.h"

#include <QList>
#include <QString>
#include <memory>

namespace db {

// One diagnostic record of a database operation: an error, a warning or an
// informational notice. Connections keep every record of their last
// operation, in the order the database gave them.
//
// number: a negative, HRESULT-like number. The drivers build it with
//   errorNumberFor(): 0x80040000 | (native code & 0xFFFF), so that the number
//   of every database error is negative and still shows the driver's code.
//   Errors of the layer itself (missing file, no such provider, a write-back
//   that matched the wrong number of rows) carry kLayerErrorNumber.
// description: the driver's message, as the database wrote it.
// source: the provider name ("SQLite", "PostgreSQL", "MSDASQL", ...).
// sqlState: the five-character SQLSTATE when the database gives one, else empty.
// nativeError: the driver's own code (sqlite3 extended result code, ODBC
//   native error, 0 when there is none).
// warning: true for a warning or notice of an operation that succeeded.
struct DbError {
    qint32 number = 0;
    QString description;
    QString source;
    QString sqlState;
    qint32 nativeError = 0;
    bool warning = false;
    // Help of the error; our drivers have none (empty, 0).
    QString helpFile;
    qint32 helpContext = 0;

    // The same error as the program's error type (number, source, description).
    AppError toAppError() const;
    // Builds a DbError from a caught AppError (layer errors raised as AppError).
    static DbError fromAppError(const AppError& e);
};

// What completion signals carry: the error of the operation, or null.
using ErrorPtr = std::shared_ptr<const DbError>;

// Number of the layer's own errors (DB_E_ERRORSOCCURRED-like, 0x80040E21).
inline constexpr qint32 kLayerErrorNumber = static_cast<qint32>(0x80040E21u);

// The number a driver gives an error with the given native code.
inline qint32 errorNumberFor(qint32 nativeCode) {
    return static_cast<qint32>(0x80040000u | (static_cast<quint32>(nativeCode) & 0xFFFFu));
}

// Raises an error of the layer itself with the given source and description.
[[noreturn]] void raiseDbError(const QString& source, const QString& description);

}  // namespace db
