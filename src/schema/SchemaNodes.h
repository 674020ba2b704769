#pragma once

#include "schema/SchemaNaming.h"

#include <QString>

#include <memory>
#include <vector>

// The nodes of the schema tree: databases, their tables, the tables' fields.
// Keys are built on demand from the names (SchemaNaming.h); the tree stores
// the names once.

enum class SchemaNodeKind { Database, Table, Field };

struct SchemaDatabase;

// A field's key name is made when its key is asked for (SchemaNaming::keyName
// of its database's naming): a tree holds hundreds of thousands of fields.
struct SchemaField {
    QString name;  // as the database gives it
    bool checked = false;
};

struct SchemaTable {
    SchemaNodeKind kind = SchemaNodeKind::Table;
    SchemaDatabase* database = nullptr;  // set when the table enters the tree
    int row = 0;                         // place among its database's tables
    QString schema;                      // empty where the engine has none
    QString name;                        // the bare name
    QString text;                        // shown: name, or schema.name outside the default schema
    QString keyName;                     // text as it enters the key
    std::vector<SchemaField> fields;
    bool checked = false;
};

struct SchemaDatabase {
    SchemaNodeKind kind = SchemaNodeKind::Database;
    int row = 0;
    QString key;          // "d" + the Database window's identifier
    QString text;         // the Database window's title
    SchemaNaming naming;  // how its tables and fields enter keys
    std::vector<std::unique_ptr<SchemaTable>> tables;
    bool checked = false;
};
