// The ODBC module's answer to the About box: the driver manager it runs on,
// which answers for itself on a connection handle that is not connected.
#include "db/ClientLibraries.h"

#include <sql.h>
#include <sqlext.h>

extern "C" Q_DECL_EXPORT void DorvexOdbcClientVersion(QString* version) {
    SQLHENV env = nullptr;
    SQLHDBC dbc = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        // "03.52.0002.0003": ODBC 3.52, driver manager 2.3.
        char text[64] = {};
        SQLSMALLINT length = 0;
        if (SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_DM_VER, text, sizeof text - 1, &length))) {
            const QStringList parts = QString::fromLatin1(text).split(QLatin1Char('.'));
            if (parts.size() == 4)
                *version = QStringLiteral("%1.%2 (ODBC %3.%4)")
                               .arg(parts[2].toInt())
                               .arg(parts[3].toInt())
                               .arg(parts[0].toInt())
                               .arg(parts[1].toInt(), 2, 10, QLatin1Char('0'));
            else
                *version = QString::fromLatin1(text);
        }
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
}
