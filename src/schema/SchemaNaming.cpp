#include "schema/SchemaNaming.h"

#include "db/SqlDialect.h"
#include "schema/SchemaNodes.h"

QString SchemaNaming::keyName(const QString& name) const {
    return caseSensitive ? name : name.toUpper();
}

bool SchemaNaming::isDefaultSchema(const QString& schema) const {
    return schema.isEmpty() ||
           schema.compare(defaultSchema, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) ==
               0;
}

QString SchemaNaming::tableText(const QString& schema, const QString& name) const {
    return isDefaultSchema(schema) ? name : schema + QLatin1Char('.') + name;
}

SchemaNaming NamingFor(const db::SqlDialect& dialect) {
    return {dialect.caseSensitiveNames(), dialect.defaultSchema()};
}

QString DatabaseKey(int id) {
    return QLatin1Char('d') + QString::number(id);
}

QString TableKey(const QString& databaseKey, const SchemaTable& table) {
    return QLatin1Char('t') + databaseKey + QLatin1Char('.') + table.keyName;
}
