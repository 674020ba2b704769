#include "connections/OdbcEnumeration.h"

#include <sql.h>
#include <sqlext.h>

#include <QByteArray>

namespace {

constexpr SQLSMALLINT kBufferSize = 1024;

QString nameFrom(const SQLCHAR* buffer, SQLSMALLINT length) {
    const int n = qBound(0, int(length), int(kBufferSize) - 1);
    return QString::fromUtf8(reinterpret_cast<const char*>(buffer), n);
}

bool succeeded(SQLRETURN rc) {
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

}  // namespace

OdbcEnumeration OdbcEnumeration::list() {
    OdbcEnumeration result;
    SQLHENV env = SQL_NULL_HENV;
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return result;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);

    SQLCHAR name[kBufferSize];
    SQLCHAR description[kBufferSize];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;

    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (succeeded(SQLDataSources(env, direction, name, kBufferSize, &nameLength, description,
                                    kBufferSize, &descriptionLength))) {
        result.dataSources.append(nameFrom(name, nameLength));
        direction = SQL_FETCH_NEXT;
    }

    direction = SQL_FETCH_FIRST;
    while (succeeded(SQLDrivers(env, direction, name, kBufferSize, &nameLength, description,
                                kBufferSize, &descriptionLength))) {
        result.drivers.append(nameFrom(name, nameLength));
        direction = SQL_FETCH_NEXT;
    }

    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return result;
}
