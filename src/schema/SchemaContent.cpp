/*
 * Collects tables and their fields under unique keys, then hands the tables over in one move. A
 * table's row is its index in both mTables and mFieldHashes, so the two vectors must grow
 * together.
 */
#include "schema/SchemaContent.h"

#include <algorithm>

SchemaContent::SchemaContent(SchemaNaming naming) : mNaming(std::move(naming)) {}

SchemaTable* SchemaContent::addTable(const QString& schema, const QString& name) {
    auto table = std::make_unique<SchemaTable>();
    table->schema = schema;
    table->name = name;
    table->text = mNaming.tableText(schema, name);
    table->keyName = mNaming.keyName(table->text);
    if (mByKey.contains(table->keyName))
        return nullptr;
    // The map holds plain pointers. They stay valid while mTables grows, because each table has
    // its own allocation.
    mByKey.insert(table->keyName, table.get());
    table->row = int(mTables.size());
    mTables.push_back(std::move(table));
    mFieldHashes.emplace_back();
    return mTables.back().get();
}

SchemaTable* SchemaContent::findTable(const QString& schema, const QString& name) const {
    return mByKey.value(mNaming.keyName(mNaming.tableText(schema, name)), nullptr);
}

bool SchemaContent::addField(SchemaTable& table, const QString& name) {
    // Tables have tens of fields: a scan of their hashes is cheaper than a
    // hash table per table.
    std::vector<quint32>& hashes = mFieldHashes[size_t(table.row)];
    const quint32 hash = mNaming.keyHash(name);
    for (size_t i = 0; i < hashes.size(); ++i) {
        // Different names can share a hash, so sameKey decides; hashes[i] belongs to fields[i].
        if (hashes[i] == hash && mNaming.sameKey(table.fields[i].name, name))
            return false;
    }
    hashes.push_back(hash);
    table.fields.push_back({name});
    ++mFieldCount;
    return true;
}

std::vector<std::unique_ptr<SchemaTable>> SchemaContent::takeTables() {
    // The lookup data goes first, as its pointers would otherwise refer to tables owned elsewhere.
    mByKey.clear();
    mFieldHashes.clear();
    mFieldCount = 0;
    return std::move(mTables);
}
