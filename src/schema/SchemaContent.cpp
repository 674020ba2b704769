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
    mByKey.insert(table->keyName, table.get());
    table->row = int(mTables.size());
    mTables.push_back(std::move(table));
    return mTables.back().get();
}

SchemaTable* SchemaContent::findTable(const QString& schema, const QString& name) const {
    return mByKey.value(mNaming.keyName(mNaming.tableText(schema, name)), nullptr);
}

bool SchemaContent::addField(SchemaTable& table, const QString& name) {
    SchemaField field;
    field.name = name;
    field.keyName = mNaming.keyName(name);
    // Tables have tens of fields: a scan is cheaper than a hash per table.
    const bool taken =
        std::any_of(table.fields.begin(), table.fields.end(),
                    [&](const SchemaField& f) { return f.keyName == field.keyName; });
    if (taken)
        return false;
    table.fields.push_back(std::move(field));
    ++mFieldCount;
    return true;
}

std::vector<std::unique_ptr<SchemaTable>> SchemaContent::takeTables() {
    mByKey.clear();
    mFieldCount = 0;
    return std::move(mTables);
}
