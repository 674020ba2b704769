/*
 * Picks out of a list of database errors those to report, counts them or joins their descriptions,
 * and tells whether the connection is gone.
 */
#include "query/ConnectionErrors.h"

#include <algorithm>

bool IsReportedError(const db::DbError& error) {
    return error.number != kErrorNotSupported;
}

int ReportedErrorCount(const QList<db::DbError>& errors) {
    return int(std::count_if(errors.begin(), errors.end(), IsReportedError));
}

QString ReportedErrorsText(const QList<db::DbError>& errors) {
    QString text;
    for (const db::DbError& e : errors)
        if (IsReportedError(e))
            text += e.description + QStringLiteral("\r\n");
    return text;
}

bool IsConnectionLost(const QList<db::DbError>& errors) {
    for (const db::DbError& e : errors) {
        // SQLSTATE class 08 stands for connection exceptions; warnings of that class do not count.
        if (!e.warning && e.sqlState.startsWith(QLatin1String("08")))
            return true;
    }
    return false;
}
