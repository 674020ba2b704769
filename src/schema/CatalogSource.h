#pragma once

#include "schema/SchemaNaming.h"

#include <QString>

#include <functional>
#include <vector>

// A base table of a database's catalog.
struct CatalogTable {
    QString schema;  // empty where the engine has none
    QString name;    // the bare name
};

// A column of a database's catalog, with its table and 1-based position.
struct CatalogColumn {
    QString schema;
    QString table;
    QString name;
    qint64 position = 0;
};

// Where the schema loader reads a database's catalog: the base tables the user
// created and all columns, in any order. Reads may take long (the catalog
// query runs on the server): a reader calls yield now and then and gives up
// when it returns false (the user cancelled). Failures raise AppError.
class CatalogSource {
public:
    using Yield = std::function<bool()>;

    virtual ~CatalogSource() = default;

    virtual SchemaNaming naming() const = 0;
    // False when cancelled; out then holds what was read.
    virtual bool readTables(std::vector<CatalogTable>& out, const Yield& yield) = 0;
    virtual bool readColumns(std::vector<CatalogColumn>& out, const Yield& yield) = 0;
};
