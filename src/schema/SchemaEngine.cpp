/*
 * Sorts connections into a few known engines and answers two questions for each: how names are
 * compared and which tables belong to the engine itself. The engine comes from the reported DBMS
 * name, with the connection string as second source. The other two functions depend only on the
 * engine and names passed in.
 */
#include "schema/SchemaEngine.h"

#include "connections/ConnectionString.h"

#include <QStringList>

SchemaEngine SchemaEngineFor(const QString& dbmsName, const QString& cnStr) {
    // Lower case here lets the searches below use lower-case literals. They look for parts of the
    // name, and the first match wins.
    const QString dbms = dbmsName.toLower();
    if (dbms.contains(QLatin1String("sqlite")))
        return SchemaEngine::SQLite;
    if (dbms.contains(QLatin1String("postgres")))
        return SchemaEngine::PostgreSQL;
    if (dbms.contains(QLatin1String("mariadb")) || dbms.contains(QLatin1String("mysql")))
        return SchemaEngine::MariaDB;
    if (dbms.contains(QLatin1String("sql server")))
        return SchemaEngine::SqlServer;
    if (dbms.contains(QLatin1String("access")) || dbms.contains(QLatin1String("mdb")) ||
        dbms.contains(QLatin1String("jet")))
        return SchemaEngine::Access;
    // Reached only when the DBMS name matched nothing, an empty one included. The connection
    // string can then still reveal Access: a provider "Microsoft.ACE.OLEDB.12.0" contains
    // "ace.oledb" once in lower case.
    const CnStrPairs pairs = ParseCnStr(cnStr);
    const QString provider = GetCnStrValue(pairs, {QStringLiteral("Provider")}).toLower();
    const QString driver = GetCnStrValue(pairs, {QStringLiteral("Driver")}).toLower();
    if (provider.contains(QLatin1String("jet")) || provider.contains(QLatin1String("ace.oledb")) ||
        driver.contains(QLatin1String("mdb")) || driver.contains(QLatin1String("access")))
        return SchemaEngine::Access;
    return SchemaEngine::Other;
}

SchemaNaming NamingFor(SchemaEngine engine) {
    SchemaNaming n;
    switch (engine) {
        case SchemaEngine::PostgreSQL:
            n.caseSensitive = true;
            n.defaultSchema = QStringLiteral("public");
            break;
        case SchemaEngine::MariaDB:
            n.caseSensitive = true;
            break;
        case SchemaEngine::SqlServer:
            n.defaultSchema = QStringLiteral("dbo");
            break;
        // These keep the values a new SchemaNaming starts with.
        case SchemaEngine::SQLite:
        case SchemaEngine::Access:
        case SchemaEngine::Other:
            break;
    }
    return n;
}

bool IsSystemTable(SchemaEngine engine, const QString& catalog, const QString& schema,
                   const QString& name) {
    switch (engine) {
        case SchemaEngine::SQLite:
            // The underscore is part of the prefix: "sqlite_sequence" is a system table,
            // "sqlitedata" is not.
            return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
        case SchemaEngine::PostgreSQL:
            // The prefix covers pg_catalog, pg_toast and the pg_temp_ schemas. Letter case counts
            // here, unlike for the other engines.
            return schema == QLatin1String("information_schema") ||
                   schema.startsWith(QLatin1String("pg_"));
        case SchemaEngine::MariaDB: {
            static const QStringList system = {
                QStringLiteral("mysql"), QStringLiteral("information_schema"),
                QStringLiteral("performance_schema"), QStringLiteral("sys")};
            // The database name may be listed as catalog or as schema. An empty catalog with
            // schema "mysql" gives "mysql", a system database; a catalog "shop" decides alone,
            // whatever the schema.
            const QString owner = catalog.isEmpty() ? schema : catalog;
            return system.contains(owner, Qt::CaseInsensitive);
        }
        case SchemaEngine::SqlServer:
            return schema.compare(QLatin1String("sys"), Qt::CaseInsensitive) == 0 ||
                   schema.compare(QLatin1String("INFORMATION_SCHEMA"), Qt::CaseInsensitive) == 0;
        case SchemaEngine::Access:
            return name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive);
        // For an unknown engine no table is taken for a system one, so all are shown as the
        // user's.
        case SchemaEngine::Other:
            break;
    }
    return false;
}
