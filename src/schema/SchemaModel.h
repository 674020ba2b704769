#pragma once

#include "schema/SchemaContent.h"
#include "schema/SchemaNodes.h"

#include <QAbstractItemModel>
#include <QStringList>

#include <memory>
#include <vector>

class Vocabularies;

// The schema tree of every open database (databases -> tables -> fields) as
// an item model for the browser, keeping the vocabulary's per-database word
// lists ("_Tables", "_Fields") in step with the nodes.
//
// Every node has a check box. Checking a table sets all its fields; checking
// a field leaves its table's mark alone.
//
// Index internals: a database index carries no pointer, a table index its
// SchemaDatabase, a field index its SchemaTable; the row says which child.
class SchemaModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        KeyRole = Qt::UserRole + 1,  // the node key (QString)
        KindRole,                    // SchemaNodeKind as int
    };

    // words: the vocabulary to keep in step; nullptr means the program-wide one.
    explicit SchemaModel(Vocabularies* words = nullptr, QObject* parent = nullptr);
    ~SchemaModel() override;

    // A new last top-level node, and an empty list under key in "_Tables" and
    // "_Fields". Returns the existing node when the key is taken.
    SchemaDatabase* addDatabaseNode(const QString& key, const QString& text);
    // Removes the node with its tables and fields, and its word lists. A
    // missing node or list is ignored.
    void removeDatabaseNode(const QString& key);
    SchemaDatabase* findDatabase(const QString& key) const;
    int databaseCount() const { return int(mDatabases.size()); }
    SchemaDatabase* databaseAt(int row) const;

    // Replaces the tables and fields of the database node under key. A node
    // that had tables is made anew (so it moves to the end of the top level);
    // the word lists then hold exactly the new names. False when there is no
    // such node.
    bool setContent(const QString& key, SchemaContent content);

    // Asks the views to expand or collapse the database node under key.
    void requestExpanded(const QString& key, bool expanded);

    // The node key of an index ("d3", "td3.ORDERS", "ftd3.ORDERS.ID").
    QString keyOf(const QModelIndex& index) const;
    SchemaNodeKind kindOf(const QModelIndex& index) const;
    QModelIndex databaseIndex(const QString& key) const;
    SchemaTable* tableOf(const QModelIndex& index) const;  // table index or a field's table
    SchemaDatabase* databaseOf(const QModelIndex& index) const;
    // The names of a table's checked fields, in field order.
    QStringList checkedFieldNames(const SchemaTable& table) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void expandRequested(const QModelIndex& index, bool expanded);

private:
    Vocabularies& words() const;
    void fillWordLists(const SchemaDatabase& db);
    void renumberDatabases();

    Vocabularies* mWords;
    std::vector<std::unique_ptr<SchemaDatabase>> mDatabases;
};

// The program-wide schema tree the browser shows, over the program-wide
// vocabulary.
SchemaModel& schemaModel();
