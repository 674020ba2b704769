#pragma once

#include <QString>

namespace db {

// Field types, numbered as the program has always numbered them (ADO type
// numbers), so that callers can compare with the binary types 128, 204, 205.
enum DataType : int {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBoolean = 11,
    adVariant = 12,
    adDecimal = 14,
    adTinyInt = 16,
    adBigInt = 20,
    adGUID = 72,
    adBinary = 128,
    adChar = 129,
    adWChar = 130,
    adNumeric = 131,
    adDBDate = 133,
    adDBTime = 134,
    adDBTimeStamp = 135,
    adVarChar = 200,
    adLongVarChar = 201,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adVarBinary = 204,
    adLongVarBinary = 205,
};

// True for the binary types (128, 204, 205).
inline bool isBinaryType(int type) {
    return type == adBinary || type == adVarBinary || type == adLongVarBinary;
}

// True for the text types (char, wide char, their variable and long forms).
inline bool isTextType(int type) {
    return type == adChar || type == adWChar || type == adVarChar || type == adLongVarChar ||
           type == adVarWChar || type == adLongVarWChar;
}

// True for the exact numeric types whose values travel as decimal text.
inline bool isDecimalType(int type) {
    return type == adDecimal || type == adNumeric || type == adCurrency;
}

// The type's name without the "ad" prefix ("Integer", "VarWChar"), for messages.
QString dataTypeName(int type);

}  // namespace db
