/*
 * Holds one ODBC statement handle for the length of a scope, from allocation on the session's
 * connection to release. setRunning() publishes the handle in the session so that a cancel can
 * find it, check() passes return codes to the session, and text() and integer() read single values
 * of the current row, integer() turning to text() when the driver refuses the conversion.
 */
#include "db/OdbcStatement.h"

#include "db/OdbcDriver.h"

#include <sql.h>
#include <sqlext.h>
#include <QMutexLocker>

namespace db {

OdbcStatement::OdbcStatement(OdbcSession& session) : mSession(session) {
    SQLHANDLE h = SQL_NULL_HANDLE;
    const SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, session.mDbc, &h);
    if (!SQL_SUCCEEDED(rc))
        session.failOn(SQL_HANDLE_DBC, session.mDbc,
                       QStringLiteral("Cannot allocate an ODBC statement."));
    mHandle = h;
}

OdbcStatement::~OdbcStatement() {
    // A cancel still in SQLCancel keeps the handle until it returns.
    mSession.releaseRunning();
    SQLFreeHandle(SQL_HANDLE_STMT, mHandle);
}

void OdbcStatement::setRunning(bool on) {
    if (!on) {
        mSession.releaseRunning();
        return;
    }
    // mRunning is shared with the thread that cancels, so it is set under the session's handle
    // lock.
    QMutexLocker lock(&mSession.mHandleLock);
    mSession.mRunning = mHandle;
}

bool OdbcStatement::check(short rc, bool quiet) {
    return mSession.check(rc, SQL_HANDLE_STMT, mHandle, quiet);
}

QString OdbcStatement::text(unsigned short col, bool* isNull) {
    QString out;
    bool null = true;
    SQLWCHAR buf[1024];
    for (;;) {
        SQLLEN ind = 0;
        const SQLRETURN rc = SQLGetData(mHandle, col, SQL_C_WCHAR, buf, sizeof buf, &ind);
        if (rc == SQL_NO_DATA || !SQL_SUCCEEDED(rc) || ind == SQL_NULL_DATA)
            break;
        null = false;
        // With two-byte units the buffer holds 2048 bytes. A text of 3000 characters first reports
        // 6000, so 1023 characters are taken (the last unit is the terminator) and the loop goes
        // on: 1023, then 954.
        const bool truncated =
            rc == SQL_SUCCESS_WITH_INFO && (ind == SQL_NO_TOTAL || ind >= SQLLEN(sizeof buf));
        const qsizetype chars = truncated ? qsizetype(sizeof buf / sizeof(SQLWCHAR)) - 1
                                          : qsizetype(ind / SQLLEN(sizeof(SQLWCHAR)));
        out += QString::fromUtf16(reinterpret_cast<const char16_t*>(buf), chars);
        if (!truncated)
            break;
    }
    if (isNull)
        *isNull = null;
    return null ? QString() : out;
}

qint64 OdbcStatement::integer(unsigned short col, qint64 fallback, bool* isNull) {
    SQLBIGINT v = 0;
    SQLLEN ind = 0;
    const SQLRETURN rc = SQLGetData(mHandle, col, SQL_C_SBIGINT, &v, sizeof v, &ind);
    if (!SQL_SUCCEEDED(rc)) {
        // Drivers with few conversions (MDBTools) still give the digits.
        bool textNull = true;
        bool ok = false;
        const qint64 parsed = text(col, &textNull).trimmed().toLongLong(&ok);
        if (isNull)
            *isNull = textNull || !ok;
        // Text such as " 42 " gives 42; "12.5" does not parse and gives the fallback.
        return textNull || !ok ? fallback : parsed;
    }
    const bool null = ind == SQL_NULL_DATA;
    if (isNull)
        *isNull = null;
    return null ? fallback : qint64(v);
}

}  // namespace db
