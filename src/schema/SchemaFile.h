#pragma once

#include "schema/SchemaNaming.h"

#include <QString>

class SchemaModel;
struct SchemaDatabase;

// The schema file: the table and column names of one database as XML,
//   <Database connection="..."><Table name="..."><Column name="..."/>...
// "connection" holds the connection string without passwords, so a file
// written for another connection with the same file name is recognised.
// "schema" on a Table holds the table's schema where the engine has one.
// Readers accept any root element and any depth and ignore attributes they
// do not know.

// The file name (no folder) for a connection string, or empty when the
// connection has none: the database name of the first of Initial Catalog,
// Database, DBQ, Data Source, DSN, Server that is present, without its
// folder, plus ".schema.xml".
QString SchemaFileName(const QString& cnStr);

// What the root's "connection" attribute holds for a connection string.
QString SchemaFileIdentity(const QString& cnStr);

struct SchemaFileOutcome {
    enum Status {
        Done,
        Unreadable,     // missing or not well-formed: nothing changed
        OtherIdentity,  // written for another connection: nothing changed
        Failed,         // an entry without a name, or a duplicate: loaded up to it
    };
    Status status = Done;
    // What to show when the caller reports errors, empty when done.
    QString message;
    bool ok() const { return status == Done; }
};

// Writes the database node's tables and fields to path through the program's
// atomic save (a failure leaves the old file whole and says why); a new file
// is readable by its owner only. Names XML cannot hold are left out, a table
// with its fields. identity: see SchemaFileIdentity; empty writes none.
SchemaFileOutcome SaveSchemaXml(const QString& path, const SchemaDatabase& db,
                                const QString& identity = {});

// Reads path into the database node under key, replacing its content (the
// node moves to the end of the top level when it had tables). With an
// identity given, a file carrying another identity is skipped; a file
// without one loads.
SchemaFileOutcome LoadSchemaXml(SchemaModel& model, const QString& key, const QString& path,
                                const SchemaNaming& naming, const QString& identity = {});
