#pragma once

#include <sql.h>
#include <sqlext.h>

#include "query/db/ClientLibrary.h"

#include <QString>

namespace db {

// The ODBC driver manager's functions the program calls.
#define DORVEX_ODBC_FUNCTIONS(X) \
    X(SQLAllocHandle)            \
    X(SQLBindParameter)          \
    X(SQLCancel)                 \
    X(SQLColAttributeW)          \
    X(SQLColumnsW)               \
    X(SQLDataSources)            \
    X(SQLDescribeColW)           \
    X(SQLDisconnect)             \
    X(SQLDriverConnectW)         \
    X(SQLDrivers)                \
    X(SQLDriversW)               \
    X(SQLEndTran)                \
    X(SQLExecDirectW)            \
    X(SQLExecute)                \
    X(SQLFetch)                  \
    X(SQLFreeHandle)             \
    X(SQLFreeStmt)               \
    X(SQLGetConnectAttrW)        \
    X(SQLGetData)                \
    X(SQLGetDiagRecW)            \
    X(SQLGetInfoW)               \
    X(SQLMoreResults)            \
    X(SQLNumResultCols)          \
    X(SQLPrepareW)               \
    X(SQLPrimaryKeysW)           \
    X(SQLRowCount)               \
    X(SQLSetConnectAttrW)        \
    X(SQLSetEnvAttr)             \
    X(SQLTablesW)

// The ODBC driver manager (unixODBC), opened when the first ODBC connection
// or data-source list needs it. Calls go through this table.
struct Libodbc {
    DORVEX_ODBC_FUNCTIONS(DORVEX_FUNCTION_SLOT)
};

// Opens the driver manager once, from any thread. False, with the reason in
// *error, when the library or one of its functions is missing.
bool LoadLibodbc(QString* error);

// The loaded functions; only valid after LoadLibodbc has returned true.
const Libodbc& odbc();

}  // namespace db
