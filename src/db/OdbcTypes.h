#pragma once

#include <QString>
#include <QtGlobal>

namespace db {

// How the ODBC driver reads a column's values.
enum class OdbcFetch : quint8 { Int, Bool, Double, Date, Time, DateTime, Decimal, Bytes, Text };

struct OdbcTypeMapping {
    int type;  // DataType number
    OdbcFetch fetch;
};

// The field type and the reading of an ODBC SQL data type (SQLDescribeCol,
// SQLColumns' DATA_TYPE). Unknown types read as text.
OdbcTypeMapping odbcTypeMapping(int sqlType, bool isUnsigned = false);

}  // namespace db
