#pragma once

#include "schema/SchemaNaming.h"
#include "schema/SchemaNodes.h"

#include <QHash>

#include <memory>
#include <vector>

// The tables and fields of one database, built before they replace a database
// node's content in the tree. Keeps the keys unique: a table or field whose
// key exists already is not added.
class SchemaContent {
public:
    explicit SchemaContent(SchemaNaming naming = {});
    SchemaContent(SchemaContent&&) = default;
    SchemaContent& operator=(SchemaContent&&) = default;

    const SchemaNaming& naming() const { return mNaming; }

    // The new last table, or nullptr when a table with its key exists.
    SchemaTable* addTable(const QString& schema, const QString& name);
    // The table with the key these names give, or nullptr.
    SchemaTable* findTable(const QString& schema, const QString& name) const;
    // Appends a field; false when the table has a field with its key.
    bool addField(SchemaTable& table, const QString& name);

    const std::vector<std::unique_ptr<SchemaTable>>& tables() const { return mTables; }
    qsizetype fieldCount() const { return mFieldCount; }
    bool isEmpty() const { return mTables.empty(); }
    std::vector<std::unique_ptr<SchemaTable>> takeTables();

private:
    SchemaNaming mNaming;
    std::vector<std::unique_ptr<SchemaTable>> mTables;
    QHash<QString, SchemaTable*> mByKey;
    // The key hashes of each table's fields, by table row: a field's key is
    // compared with those of the fields that share its hash.
    std::vector<std::vector<quint32>> mFieldHashes;
    qsizetype mFieldCount = 0;
};
