#pragma once

#include "db/DataType.h"

#include <QString>

namespace db {

// What a driver knows about one column of a result. Fill what is known and
// leave the rest at its default; empty base names mean "not known" (an
// expression, or a driver without column metadata).
struct FieldInfo {
    QString name;            // column name as the result gives it
    int type = adVarWChar;   // DataType number
    qint64 definedSize = 0;  // declared size in characters or bytes, 0 when unknown
    int precision = 0;       // digits of exact numerics, 0 when unknown
    int scale = 0;           // digits after the point of exact numerics
    bool nullable = true;
    bool autoIncrement = false;  // filled by the database on insert
    QString baseCatalog;         // database/catalog of the base table
    QString baseSchema;          // schema of the base table
    QString baseTable;           // table the column comes from
    QString baseColumn;          // column name in that table
    bool key = false;            // part of the base table's primary key (or rowid)
    // The fetched values compare equal to the database's own. Set it false
    // where the store is coarser than the database (timestamps finer than
    // milliseconds): a write-back then never names a row by this field's value.
    bool comparable = true;
};

}  // namespace db
