/*
 * Finds the reason why records cannot be written back and words it for the user; an empty text
 * means that none was found. One function judges the connection, asking the server only after the
 * local checks, and the other judges a single recordset.
 */
#include "records/ReadOnlySource.h"

#include "app/AppError.h"
#include "db/Connection.h"
#include "db/RecordData.h"
#include "db/Recordset.h"
#include "db/SqlDialect.h"

QString ReadOnlySourceReason(db::Connection& cn) {
    const db::SqlDialect& dialect = cn.dialect();
    if (dialect.cannotWrite())
        return QStringLiteral(
            "Read-only: Access files are read through MDBTools, which cannot "
            "write.");
    if (cn.properties().value(QStringLiteral("Read-Only Data Source")).toBool())
        return QStringLiteral("Read-only: the data source says it is read-only.");
    // A dialect without such a query skips the step. Only an exact "on" in the first row counts;
    // another answer, no row or an AppError leaves the source writable.
    if (const QString query = dialect.readOnlyQuery(); !query.isEmpty()) {
        try {
            auto rs = cn.execute(query);
            if (rs && rs->state() == db::Recordset::adStateOpen && !rs->eof() &&
                rs->currentValue(0).toString() == QLatin1String("on"))
                return QStringLiteral(
                    "Read-only: the server takes no writes (a standby, or a "
                    "read-only session).");
        } catch (const AppError&) {
            // Unknown: the write-back reports the server's own error.
        }
    }
    return {};
}

QString ReadOnlyViewReason(const db::Recordset& rs) {
    const auto& data = rs.recordData();
    // Unique rows can be found again for a write-back, so a view that has them is not reported.
    if (!data || data->shape.view.isEmpty() || rs.uniqueRows())
        return {};
    return QStringLiteral(
               "Read-only: the records come from the view '%1', which has no key to write "
               "them back by.")
        .arg(data->shape.view);
}
