#include "schema/SchemaModel.h"

#include "schema/Vocabularies.h"

#include <type_traits>

namespace {

static_assert(std::is_standard_layout_v<SchemaDatabase> && std::is_standard_layout_v<SchemaTable>,
              "the node kind must be readable through a pointer to the node");

// The internal pointer of an index names its parent node; both parent kinds
// start with their kind, so the pointer tells which it is.
SchemaNodeKind parentKind(const QModelIndex& index) {
    return *static_cast<const SchemaNodeKind*>(index.internalPointer());
}

}  // namespace

SchemaModel::SchemaModel(Vocabularies* words, QObject* parent)
    : QAbstractItemModel(parent), mWords(words) {}

SchemaModel::~SchemaModel() = default;

Vocabularies& SchemaModel::words() const {
    return mWords ? *mWords : vocabularies();
}

SchemaDatabase* SchemaModel::addDatabaseNode(const QString& key, const QString& text) {
    if (SchemaDatabase* existing = findDatabase(key))
        return existing;
    const int row = databaseCount();
    beginInsertRows({}, row, row);
    auto db = std::make_unique<SchemaDatabase>();
    db->row = row;
    db->key = key;
    db->text = text;
    mDatabases.push_back(std::move(db));
    endInsertRows();
    words().tables().add(key);
    words().fields().add(key);
    return mDatabases.back().get();
}

void SchemaModel::removeDatabaseNode(const QString& key) {
    words().fields().remove(key);
    words().tables().remove(key);
    SchemaDatabase* db = findDatabase(key);
    if (!db)
        return;
    const int row = db->row;
    beginRemoveRows({}, row, row);
    mDatabases.erase(mDatabases.begin() + row);
    renumberDatabases();
    endRemoveRows();
}

void SchemaModel::renumberDatabases() {
    for (size_t i = 0; i < mDatabases.size(); ++i)
        mDatabases[i]->row = int(i);
}

SchemaDatabase* SchemaModel::findDatabase(const QString& key) const {
    for (const auto& db : mDatabases) {
        if (db->key == key)
            return db.get();
    }
    return nullptr;
}

void SchemaModel::requestExpanded(const QString& key, bool expanded) {
    const QModelIndex index = databaseIndex(key);
    if (index.isValid())
        emit expandRequested(index, expanded);
}

SchemaDatabase* SchemaModel::databaseAt(int row) const {
    return row >= 0 && row < databaseCount() ? mDatabases[size_t(row)].get() : nullptr;
}

bool SchemaModel::setContent(const QString& nodeKey, SchemaContent content) {
    // A copy: the caller's key may be the node's own, which a rebuild deletes.
    const QString key = nodeKey;
    SchemaDatabase* db = findDatabase(key);
    if (!db)
        return false;
    if (!db->tables.empty()) {
        const QString text = db->text;
        removeDatabaseNode(key);
        db = addDatabaseNode(key, text);
    }
    db->naming = content.naming();
    std::vector<std::unique_ptr<SchemaTable>> tables = content.takeTables();
    if (!tables.empty()) {
        beginInsertRows(createIndex(db->row, 0, nullptr), 0, int(tables.size()) - 1);
        db->tables = std::move(tables);
        for (size_t i = 0; i < db->tables.size(); ++i) {
            db->tables[i]->database = db;
            db->tables[i]->row = int(i);
        }
        endInsertRows();
    }
    fillWordLists(*db);
    return true;
}

void SchemaModel::fillWordLists(const SchemaDatabase& db) {
    WordList* tables = words().tables().find(db.key);
    WordList* fields = words().fields().find(db.key);
    if (tables) {
        tables->clear();
        tables->reserve(qsizetype(db.tables.size()));
    }
    if (fields) {
        fields->clear();
        qsizetype count = 0;
        for (const auto& t : db.tables)
            count += qsizetype(t->fields.size());
        fields->reserve(count);
    }
    for (const auto& t : db.tables) {
        if (tables)
            tables->append(t->text);
        if (fields) {
            for (const SchemaField& f : t->fields)
                fields->append(f.name);
        }
    }
}

SchemaNodeKind SchemaModel::kindOf(const QModelIndex& index) const {
    if (!index.internalPointer())
        return SchemaNodeKind::Database;
    return parentKind(index) == SchemaNodeKind::Database ? SchemaNodeKind::Table
                                                         : SchemaNodeKind::Field;
}

SchemaDatabase* SchemaModel::databaseOf(const QModelIndex& index) const {
    if (!index.isValid())
        return nullptr;
    switch (kindOf(index)) {
        case SchemaNodeKind::Database:
            return databaseAt(index.row());
        case SchemaNodeKind::Table:
            return static_cast<SchemaDatabase*>(index.internalPointer());
        case SchemaNodeKind::Field:
            return static_cast<SchemaTable*>(index.internalPointer())->database;
    }
    return nullptr;
}

SchemaTable* SchemaModel::tableOf(const QModelIndex& index) const {
    if (!index.isValid())
        return nullptr;
    switch (kindOf(index)) {
        case SchemaNodeKind::Database:
            return nullptr;
        case SchemaNodeKind::Table: {
            auto* db = static_cast<SchemaDatabase*>(index.internalPointer());
            return db->tables[size_t(index.row())].get();
        }
        case SchemaNodeKind::Field:
            return static_cast<SchemaTable*>(index.internalPointer());
    }
    return nullptr;
}

QString SchemaModel::keyOf(const QModelIndex& index) const {
    if (!index.isValid())
        return {};
    SchemaDatabase* db = databaseOf(index);
    switch (kindOf(index)) {
        case SchemaNodeKind::Database:
            return db->key;
        case SchemaNodeKind::Table:
            return TableKey(db->key, *tableOf(index));
        case SchemaNodeKind::Field: {
            const SchemaTable* t = tableOf(index);
            return QLatin1Char('f') + TableKey(db->key, *t) + QLatin1Char('.') +
                   db->naming.keyName(t->fields[size_t(index.row())].name);
        }
    }
    return {};
}

QModelIndex SchemaModel::databaseIndex(const QString& key) const {
    const SchemaDatabase* db = findDatabase(key);
    return db ? createIndex(db->row, 0, nullptr) : QModelIndex();
}

QStringList SchemaModel::checkedFieldNames(const SchemaTable& table) const {
    QStringList out;
    for (const SchemaField& f : table.fields) {
        if (f.checked)
            out << f.name;
    }
    return out;
}

QModelIndex SchemaModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, 0, nullptr);
    switch (kindOf(parent)) {
        case SchemaNodeKind::Database:
            return createIndex(row, 0, databaseOf(parent));
        case SchemaNodeKind::Table:
            return createIndex(row, 0, tableOf(parent));
        case SchemaNodeKind::Field:
            break;
    }
    return {};
}

QModelIndex SchemaModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || !child.internalPointer())
        return {};
    if (parentKind(child) == SchemaNodeKind::Database) {
        const auto* db = static_cast<const SchemaDatabase*>(child.internalPointer());
        return createIndex(db->row, 0, nullptr);
    }
    auto* table = static_cast<SchemaTable*>(child.internalPointer());
    return createIndex(table->row, 0, table->database);
}

int SchemaModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return databaseCount();
    if (parent.column() != 0)
        return 0;
    switch (kindOf(parent)) {
        case SchemaNodeKind::Database:
            return int(databaseOf(parent)->tables.size());
        case SchemaNodeKind::Table:
            return int(tableOf(parent)->fields.size());
        case SchemaNodeKind::Field:
            break;
    }
    return 0;
}

int SchemaModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool SchemaModel::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

QVariant SchemaModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const SchemaNodeKind kind = kindOf(index);
    if (role == KindRole)
        return int(kind);
    if (role == KeyRole)
        return keyOf(index);
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::CheckStateRole &&
        role != Qt::AccessibleTextRole)
        return {};
    QString text;
    bool checked = false;
    switch (kind) {
        case SchemaNodeKind::Database: {
            const SchemaDatabase* db = databaseOf(index);
            text = db->text;
            checked = db->checked;
            break;
        }
        case SchemaNodeKind::Table: {
            const SchemaTable* t = tableOf(index);
            text = t->text;
            checked = t->checked;
            break;
        }
        case SchemaNodeKind::Field: {
            const SchemaField& f = tableOf(index)->fields[size_t(index.row())];
            text = f.name;
            checked = f.checked;
            break;
        }
    }
    if (role == Qt::CheckStateRole)
        return checked ? Qt::Checked : Qt::Unchecked;
    return text;
}

bool SchemaModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    const bool checked = value.toInt() == Qt::Checked;
    switch (kindOf(index)) {
        case SchemaNodeKind::Database:
            databaseOf(index)->checked = checked;
            break;
        case SchemaNodeKind::Table: {
            SchemaTable* t = tableOf(index);
            t->checked = checked;
            for (SchemaField& f : t->fields)
                f.checked = checked;
            if (!t->fields.empty())
                emit dataChanged(this->index(0, 0, index),
                                 this->index(int(t->fields.size()) - 1, 0, index),
                                 {Qt::CheckStateRole});
            break;
        }
        case SchemaNodeKind::Field:
            tableOf(index)->fields[size_t(index.row())].checked = checked;
            break;
    }
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags SchemaModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    if (kindOf(index) == SchemaNodeKind::Field)
        f |= Qt::ItemNeverHasChildren;
    return f;
}

SchemaModel& schemaModel() {
    static SchemaModel model;
    return model;
}
