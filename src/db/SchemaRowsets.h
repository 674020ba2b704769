#pragma once

#include "db/FieldInfo.h"
#include "db/SchemaKind.h"

#include <QList>

namespace db {

// The fields of a schema list, in order (see Driver.h for the names). Drivers
// pass them to ResultSink::beginRows and append their rows in this order.
QList<FieldInfo> schemaFields(SchemaKind kind);

// Column numbers within the lists, for drivers filling them.
namespace schema {
enum CatalogsColumn { kCatalogName, kCatalogDescription };
enum TablesColumn { kTableCatalog, kTableSchema, kTableName, kTableType, kTableDescription };
enum ColumnsColumn {
    kColumnTableCatalog,
    kColumnTableSchema,
    kColumnTableName,
    kColumnName,
    kOrdinalPosition,
    kColumnDefault,
    kIsNullable,
    kDataType,
    kCharacterMaximumLength,
    kNumericPrecision,
    kNumericScale,
};
}  // namespace schema

}  // namespace db
