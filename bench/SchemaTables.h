#pragma once

#include <QString>
#include <QtGlobal>

namespace db {
class Connection;
}

// The schema of the schema-load cases: a SQLite file of 10,000 tables of 21
// columns (210,000 fields), and the raw catalog reads they are measured
// against.
constexpr int kSchemaTables = 10000;
constexpr int kSchemaColumns = 21;

// Makes the tables in a new SQLite file at path.
bool makeSchemaTables(const QString& path);

// The baseline: the two catalog lists (the tables, the columns) as
// recordsets through the driver alone, nothing built from them. Returns the
// milliseconds; *rows is set to the rows of both lists.
double rawCatalogReads(db::Connection& cn, qint64* rows);

// The same reads as the first thing on a connection opened for them, timed
// with the opening: what a user waits for when reading the catalog of a
// database not yet open (SQLite parses the schema of every table then).
// Returns the milliseconds, or a negative number when the open fails.
double openAndReadCatalog(const QString& connectionString, qint64* rows);
