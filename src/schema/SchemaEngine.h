#pragma once

#include "schema/SchemaNaming.h"

#include <QString>

// The engines whose catalogs the schema loader knows apart: how they name
// tables and which of their tables are the engine's own.
enum class SchemaEngine { SQLite, PostgreSQL, MariaDB, SqlServer, Access, Other };

// The engine a connection's "DBMS Name" property (and, for ODBC drivers that
// report none, its connection string) names.
SchemaEngine SchemaEngineFor(const QString& dbmsName, const QString& cnStr = {});

// PostgreSQL and MariaDB/MySQL tell names apart by letter case; PostgreSQL's
// default schema is public, SQL Server's dbo.
SchemaNaming NamingFor(SchemaEngine engine);

// True for a table the engine made rather than the user: SQLite's sqlite_*,
// PostgreSQL's system and temporary schemas, MariaDB's system databases,
// SQL Server's sys and INFORMATION_SCHEMA, Access's MSys*.
bool IsSystemTable(SchemaEngine engine, const QString& catalog, const QString& schema,
                   const QString& name);
