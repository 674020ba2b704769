/*
 * Turns a column's type number into a readable name for messages, falling back to the number
 * itself when no name is known.
 */
#include "db/DataType.h"

namespace db {

// Takes an int rather than the enum, so a number that DataType does not list can be passed without
// a cast.
QString dataTypeName(int type) {
    // Because the switch is over an int, the compiler does not warn about an enumerator without a
    // case. A type added to DataType needs its own case here, or messages show its bare number.
    switch (type) {
        case adEmpty:
            return QStringLiteral("Empty");
        case adSmallInt:
            return QStringLiteral("SmallInt");
        case adInteger:
            return QStringLiteral("Integer");
        case adSingle:
            return QStringLiteral("Single");
        case adDouble:
            return QStringLiteral("Double");
        case adCurrency:
            return QStringLiteral("Currency");
        case adDate:
            return QStringLiteral("Date");
        case adBoolean:
            return QStringLiteral("Boolean");
        case adVariant:
            return QStringLiteral("Variant");
        case adDecimal:
            return QStringLiteral("Decimal");
        case adTinyInt:
            return QStringLiteral("TinyInt");
        case adBigInt:
            return QStringLiteral("BigInt");
        case adGUID:
            return QStringLiteral("GUID");
        case adBinary:
            return QStringLiteral("Binary");
        case adChar:
            return QStringLiteral("Char");
        case adWChar:
            return QStringLiteral("WChar");
        case adNumeric:
            return QStringLiteral("Numeric");
        case adDBDate:
            return QStringLiteral("DBDate");
        case adDBTime:
            return QStringLiteral("DBTime");
        case adDBTimeStamp:
            return QStringLiteral("DBTimeStamp");
        case adVarChar:
            return QStringLiteral("VarChar");
        case adLongVarChar:
            return QStringLiteral("LongVarChar");
        case adVarWChar:
            return QStringLiteral("VarWChar");
        case adLongVarWChar:
            return QStringLiteral("LongVarWChar");
        case adVarBinary:
            return QStringLiteral("VarBinary");
        case adLongVarBinary:
            return QStringLiteral("LongVarBinary");
        default:
            // Keeps an unknown type identifiable in the message: 132, which has no case, gives
            // "132", while 131 gives "Numeric".
            return QString::number(type);
    }
}

}  // namespace db
