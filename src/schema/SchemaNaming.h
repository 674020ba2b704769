#pragma once

#include <QString>

struct SchemaTable;

namespace db {
class SqlDialect;
}

// How one engine names its tables in the tree: whether names that differ only
// in letter case are distinct (keys then use the exact names; otherwise they
// are upper-cased, so such names share one node), and which schema is the
// default one (its tables are shown by their bare name).
struct SchemaNaming {
    bool caseSensitive = false;
    QString defaultSchema;

    // The name as it enters a key.
    QString keyName(const QString& name) const;
    // True when the names enter a key alike (keyName(a) == keyName(b)).
    bool sameKey(const QString& a, const QString& b) const;
    // A hash of keyName(name), made without a copy for ASCII names: names
    // with the same key have the same hash.
    quint32 keyHash(const QString& name) const;
    // The text of a table node: the bare name in the default schema (or where
    // the engine has no schemas), schema.name otherwise.
    QString tableText(const QString& schema, const QString& name) const;
    bool isDefaultSchema(const QString& schema) const;
};

// How the dialect's engine names tables: PostgreSQL and MariaDB/MySQL tell
// names apart by letter case; PostgreSQL's default schema is public, SQL
// Server's dbo.
SchemaNaming NamingFor(const db::SqlDialect& dialect);

// Node keys: "d" + identifier, "t" + database key + "." + table key name,
// "f" + table key + "." + field key name.
QString DatabaseKey(int id);
QString TableKey(const QString& databaseKey, const SchemaTable& table);
