/*
 * Describes the columns of each schema list as name and type pairs, built by a small helper and
 * chosen by a switch over the kind. A column's position here is its number in the enums of the
 * header, so a column added, removed or moved must change in both places.
 */
#include "db/SchemaRowsets.h"

namespace db {

namespace {

FieldInfo field(const char* name, int type) {
    FieldInfo f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    return f;
}

}  // namespace

QList<FieldInfo> schemaFields(SchemaKind kind) {
    switch (kind) {
        case SchemaKind::Catalogs:
            return {field("CATALOG_NAME", adVarWChar), field("DESCRIPTION", adVarWChar)};
        case SchemaKind::Tables:
            return {field("TABLE_CATALOG", adVarWChar), field("TABLE_SCHEMA", adVarWChar),
                    field("TABLE_NAME", adVarWChar), field("TABLE_TYPE", adVarWChar),
                    field("DESCRIPTION", adVarWChar)};
        case SchemaKind::Columns:
            return {field("TABLE_CATALOG", adVarWChar),
                    field("TABLE_SCHEMA", adVarWChar),
                    field("TABLE_NAME", adVarWChar),
                    field("COLUMN_NAME", adVarWChar),
                    field("ORDINAL_POSITION", adBigInt),
                    field("COLUMN_DEFAULT", adVarWChar),
                    field("IS_NULLABLE", adBoolean),
                    field("DATA_TYPE", adInteger),
                    field("CHARACTER_MAXIMUM_LENGTH", adBigInt),
                    field("NUMERIC_PRECISION", adInteger),
                    field("NUMERIC_SCALE", adInteger)};
    }
    // Reached only by a number cast to SchemaKind that is none of its enumerators, such as 7; the
    // caller then gets a list without fields.
    return {};
}

}  // namespace db
