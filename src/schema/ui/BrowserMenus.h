#pragma once

#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QPoint>

class QAction;
class QMenu;
class BrowserHost;
class SchemaBrowser;
struct SchemaField;
struct SchemaTable;

namespace db {
class Connection;
class SqlDialect;
}  // namespace db

// The schema browser's commands: the frame's "Database", "Table" and "Field"
// context menus filled with their items, the node menus shown where the
// browser asks, and the commands run on the browser's selected node, the
// snippets going into the SQL window with the names quoted in the dialect of
// the node's Database window. The windows are reached through host.
class BrowserMenus : public QObject {
    Q_OBJECT
public:
    BrowserMenus(SchemaBrowser* tree, QMenu* database, QMenu* table, QMenu* field,
                 BrowserHost& host, QObject* parent = nullptr);

    // The menu of node's kind at the tree's point at; nothing for no node.
    void ShowNodeMenu(const QModelIndex& node, const QPoint& at);
    // The selected node's name as SQL writes it.
    QString SelectedNodeName() const;
    // Inserts the selected node's name into the SQL window and gives the
    // SQL window's editor the focus.
    void InsertSelectedNodeName();
    // The identifier of the Database window of a node's database, or -1.
    int DatabaseWindowOf(const QModelIndex& node) const;
    // The connection of that window, or nullptr when it is not loaded.
    db::Connection* ConnectionOf(const QModelIndex& node) const;

    QMenu* menuDatabase;
    QMenu* menuTable;
    QMenu* menuField;
    QMenu* menuFieldTag = nullptr;
    QAction* mnuDatabaseLoad = nullptr;
    QAction* mnuDatabaseLoadXml = nullptr;
    QAction* mnuDatabaseSaveXml = nullptr;
    QAction* mnuTableName = nullptr;
    QAction* mnuTableFieldNames = nullptr;
    QAction* mnuTableSelect = nullptr;
    QAction* mnuTableCount = nullptr;
    QAction* mnuTableInsert = nullptr;
    QAction* mnuTableUpdate = nullptr;
    QAction* mnuTableDelete = nullptr;
    QAction* mnuTableWhere = nullptr;
    QAction* mnuFieldName = nullptr;
    QList<QAction*> mnuFieldTag;  // indices 0 to 3
    QAction* mnuFieldMinMax = nullptr;
    QAction* mnuFieldBuildVocabulary = nullptr;

private:
    void createItems();
    // The selected node when it is of that kind; else an invalid index.
    QModelIndex selected(int kind) const;
    db::SqlDialect dialectOf(const QModelIndex& node) const;
    void insert(const QString& text);
    void tableCommand(int snippet);
    void fieldCommand(int snippet);
    void tagCommand(int form);
    void loadFromDatabase();
    void schemaXml(bool load);
    void buildVocabulary();

    SchemaBrowser* mTree;
    BrowserHost& mHost;
};
