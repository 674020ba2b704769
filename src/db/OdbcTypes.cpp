/*
 * Maps an ODBC SQL type code to two answers at once: the field type shown to callers and the way
 * the values are fetched. It is a pure switch without state, and codes it does not list end up as
 * wide text.
 */
#include "db/OdbcTypes.h"

#include "db/DataType.h"

#include <sql.h>
#include <sqlext.h>

namespace db {

OdbcTypeMapping odbcTypeMapping(int sqlType, bool isUnsigned) {
    switch (sqlType) {
        case SQL_CHAR:
            return {adChar, OdbcFetch::Text};
        case SQL_VARCHAR:
            return {adVarChar, OdbcFetch::Text};
        case SQL_LONGVARCHAR:
            return {adLongVarChar, OdbcFetch::Text};
        case SQL_WCHAR:
            return {adWChar, OdbcFetch::Text};
        case SQL_WVARCHAR:
            return {adVarWChar, OdbcFetch::Text};
        case SQL_WLONGVARCHAR:
            return {adLongVarWChar, OdbcFetch::Text};
        case SQL_DECIMAL:
        case SQL_NUMERIC:
            return {adNumeric, OdbcFetch::Decimal};
        // An unsigned column takes the next wider signed type, since 255, 65535 and 4294967295 do
        // not fit the signed type of their own size. The fetch stays Int because planOdbcRead()
        // reads it into 64 bits.
        case SQL_TINYINT:
            return {isUnsigned ? adSmallInt : adTinyInt, OdbcFetch::Int};
        case SQL_SMALLINT:
            return {isUnsigned ? adInteger : adSmallInt, OdbcFetch::Int};
        case SQL_INTEGER:
            return {isUnsigned ? adBigInt : adInteger, OdbcFetch::Int};
        case SQL_BIGINT:
            // An unsigned 64-bit value may not fit: exact text instead.
            return isUnsigned ? OdbcTypeMapping{adNumeric, OdbcFetch::Decimal}
                              : OdbcTypeMapping{adBigInt, OdbcFetch::Int};
        case SQL_REAL:
            return {adSingle, OdbcFetch::Double};
        case SQL_FLOAT:
        case SQL_DOUBLE:
            return {adDouble, OdbcFetch::Double};
        case SQL_BIT:
            return {adBoolean, OdbcFetch::Bool};
        // The ODBC 2 codes for date, time and timestamp share the cases of their ODBC 3
        // successors.
        case SQL_TYPE_DATE:
        case SQL_DATE:
            return {adDBDate, OdbcFetch::Date};
        case SQL_TYPE_TIME:
        case SQL_TIME:
            return {adDBTime, OdbcFetch::Time};
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIMESTAMP:
            return {adDBTimeStamp, OdbcFetch::DateTime};
        case SQL_BINARY:
            return {adBinary, OdbcFetch::Bytes};
        case SQL_VARBINARY:
            return {adVarBinary, OdbcFetch::Bytes};
        case SQL_LONGVARBINARY:
            return {adLongVarBinary, OdbcFetch::Bytes};
        // The field keeps its GUID type, but its value travels as text.
        case SQL_GUID:
            return {adGUID, OdbcFetch::Text};
        default:
            return {adVarWChar, OdbcFetch::Text};
    }
}

}  // namespace db
