/*
 * Connects the browser tree's context menus to the commands behind them. The constructor fills the
 * three menus and listens to the tree; from then on each command looks up the tree's current node,
 * checks its kind and finds the Database window it belongs to. Snippet commands build text in that
 * window's dialect and send it to the SQL window through the host. Commands that need a live
 * connection do nothing without one.
 */
#include "schema/ui/BrowserMenus.h"

#include "db/SqlDialect.h"
#include "schema/BuildVocabulary.h"
#include "schema/SchemaModel.h"
#include "schema/SchemaSnippets.h"
#include "schema/SchemaXmlCommand.h"
#include "schema/ui/BrowserHost.h"
#include "schema/ui/SchemaBrowser.h"

#include <QAction>
#include <QMenu>

namespace {

// The object name is kept apart from the caption, so an item can be looked up by a name that does
// not depend on the text shown.
QAction* addItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

}  // namespace

// The menus, the tree and the host are kept, not owned, by this object: the host is held by
// reference and must outlive it. Using this as the context of the connections ends them when the
// object is destroyed.
BrowserMenus::BrowserMenus(SchemaBrowser* tree, QMenu* database, QMenu* table, QMenu* field,
                           BrowserHost& host, QObject* parent)
    : QObject(parent),
      menuDatabase(database),
      menuTable(table),
      menuField(field),
      mTree(tree),
      mHost(host) {
    createItems();
    connect(mTree, &SchemaBrowser::menuRequested, this, &BrowserMenus::ShowNodeMenu);
    connect(mTree, &SchemaBrowser::insertNameRequested, this, [this] { InsertSelectedNodeName(); });
    connect(mTree, &SchemaBrowser::sqlWindowRequested, this, [this] { mHost.focusSqlWindow(); });
}

void BrowserMenus::createItems() {
    mnuDatabaseLoad =
        addItem(menuDatabase, "mnuDatabaseLoad", QStringLiteral("Load Schema from &Database"));
    mnuDatabaseLoadXml =
        addItem(menuDatabase, "mnuDatabaseLoadXml", QStringLiteral("&Load Schema from XML..."));
    mnuDatabaseSaveXml =
        addItem(menuDatabase, "mnuDatabaseSaveXml", QStringLiteral("&Save Schema to XML..."));
    connect(mnuDatabaseLoad, &QAction::triggered, this, [this] { loadFromDatabase(); });
    connect(mnuDatabaseLoadXml, &QAction::triggered, this, [this] { schemaXml(true); });
    connect(mnuDatabaseSaveXml, &QAction::triggered, this, [this] { schemaXml(false); });

    // One row per table command; item points to the member that receives the new action.
    struct TableItem {
        QAction** item;
        const char* name;
        const char* caption;
        TableSnippet snippet;
        bool separatorBefore;
    };
    // The order of the rows is the order in the menu, and a row with separatorBefore starts a new
    // group.
    const TableItem tableItems[] = {
        {&mnuTableName, "mnuTableName", "&Table Name", TableSnippet::TableName, false},
        {&mnuTableFieldNames, "mnuTableFieldNames", "&Field Names", TableSnippet::FieldNames,
         false},
        {&mnuTableSelect, "mnuTableSelect", "&SELECT", TableSnippet::Select, true},
        {&mnuTableCount, "mnuTableCount", "&COUNT / GROUP", TableSnippet::CountGroup, false},
        {&mnuTableInsert, "mnuTableInsert", "&INSERT", TableSnippet::Insert, true},
        {&mnuTableUpdate, "mnuTableUpdate", "&UPDATE", TableSnippet::Update, false},
        {&mnuTableDelete, "mnuTableDelete", "&DELETE", TableSnippet::Delete, false},
        {&mnuTableWhere, "mnuTableWhere", "&WHERE", TableSnippet::Where, true},
    };
    for (const TableItem& t : tableItems) {
        if (t.separatorBefore)
            menuTable->addSeparator();
        *t.item = addItem(menuTable, t.name, QString::fromLatin1(t.caption));
        // The snippet is copied into the lambda because the array it comes from is gone once this
        // function returns, long before an item is triggered.
        const int snippet = int(t.snippet);
        connect(*t.item, &QAction::triggered, this, [this, snippet] { tableCommand(snippet); });
    }
    // The default item inserts the same text as InsertSelectedNodeName() does for a table node.
    menuTable->setDefaultAction(mnuTableName);

    mnuFieldName = addItem(menuField, "mnuFieldName", QStringLiteral("&Name"));
    connect(mnuFieldName, &QAction::triggered, this,
            [this] { fieldCommand(int(FieldSnippet::Name)); });
    menuFieldTag = menuField->addMenu(QStringLiteral("&Tag"));
    menuFieldTag->setObjectName(QStringLiteral("menuFieldTag"));
    menuFieldTag->setAccessibleName(QStringLiteral("Tag"));
    // The position of a caption is the form number given to FieldTagText, so the order here must
    // match its forms 0 to 3.
    const char* const tags[] = {"<%=Value%>", "<*=String*>", "{%=ValueSet%}", "{*=StringSet*}"};
    for (int k = 0; k < 4; ++k) {
        QAction* a = menuFieldTag->addAction(QString::fromLatin1(tags[k]));
        a->setObjectName(QStringLiteral("mnuFieldTag%1").arg(k));
        connect(a, &QAction::triggered, this, [this, k] { tagCommand(k); });
        mnuFieldTag << a;
    }
    menuField->addSeparator();
    mnuFieldMinMax = addItem(menuField, "mnuFieldMinMax", QStringLiteral("&MIN, MAX"));
    connect(mnuFieldMinMax, &QAction::triggered, this,
            [this] { fieldCommand(int(FieldSnippet::MinMax)); });
    menuField->addSeparator();
    mnuFieldBuildVocabulary =
        addItem(menuField, "mnuFieldBuildVocabulary", QStringLiteral("Build &Vocabulary..."));
    connect(mnuFieldBuildVocabulary, &QAction::triggered, this, [this] { buildVocabulary(); });
    menuField->setDefaultAction(mnuFieldName);
}

// Picks the menu by the node's kind and opens it at a point given in the tree's own coordinates.
// popup() returns at once, and the item chosen later acts on the tree's current node as it is
// then, not on the node passed here.
void BrowserMenus::ShowNodeMenu(const QModelIndex& node, const QPoint& at) {
    if (!node.isValid())
        return;
    QMenu* menu = nullptr;
    switch (SchemaNodeKind(node.data(SchemaModel::KindRole).toInt())) {
        case SchemaNodeKind::Database:
            menu = menuDatabase;
            break;
        case SchemaNodeKind::Table:
            menu = menuTable;
            break;
        case SchemaNodeKind::Field:
            menu = menuField;
            break;
    }
    if (menu)
        menu->popup(mTree->mapToGlobal(at));
}

// Returns the current node only if it is of the wanted kind, else an invalid index. The commands
// rely on this before they use the node as a table, a field or a database.
QModelIndex BrowserMenus::selected(int kind) const {
    const QModelIndex node = mTree->currentIndex();
    if (!node.isValid() || node.data(SchemaModel::KindRole).toInt() != kind)
        return {};
    return node;
}

// Finds the window's identifier from the key of the node's database: "d12" without its first
// letter gives 12. The result is -1 when the node has no database or the rest of the key is not a
// number.
int BrowserMenus::DatabaseWindowOf(const QModelIndex& node) const {
    const SchemaDatabase* db = mTree->schema()->databaseOf(node);
    if (!db)
        return -1;
    bool ok = false;
    const int id = db->key.mid(1).toInt(&ok);
    return ok ? id : -1;
}

// A negative identifier yields nullptr without asking the host, so callers test one pointer for
// both a missing window and a missing connection.
db::Connection* BrowserMenus::ConnectionOf(const QModelIndex& node) const {
    const int id = DatabaseWindowOf(node);
    return id < 0 ? nullptr : mHost.databaseConnection(id);
}

// Falls back to a default dialect, so names can still be quoted when the node leads to no window.
db::SqlDialect BrowserMenus::dialectOf(const QModelIndex& node) const {
    const int id = DatabaseWindowOf(node);
    return id < 0 ? db::SqlDialect() : mHost.databaseDialect(id);
}

// Gives the current node's name as SQL writes it, for whichever kind of node is selected: the
// quoted database title, the table name with its schema where needed, or the quoted field name.
QString BrowserMenus::SelectedNodeName() const {
    const QModelIndex node = mTree->currentIndex();
    SchemaModel* model = mTree->schema();
    if (!node.isValid())
        return {};
    const db::SqlDialect dialect = dialectOf(node);
    switch (model->kindOf(node)) {
        case SchemaNodeKind::Database:
            return dialect.quoteName(model->databaseOf(node)->text);
        case SchemaNodeKind::Table:
            return SqlTableName(dialect, *model->tableOf(node));
        case SchemaNodeKind::Field:
            // A field node's row is used directly as its index in the table's fields, so the model
            // must list the fields in the order the vector holds them. The field, tag and
            // vocabulary commands depend on the same match.
            return FieldSnippetText(FieldSnippet::Name, dialect, *model->tableOf(node),
                                    model->tableOf(node)->fields[size_t(node.row())]);
    }
    return {};
}

void BrowserMenus::insert(const QString& text) {
    mHost.insertIntoSqlWindow(text);
}

// The test keeps an empty text from being sent when nothing is selected, since inserting also
// moves the focus to the SQL window.
void BrowserMenus::InsertSelectedNodeName() {
    if (mTree->currentIndex().isValid())
        insert(SelectedNodeName());
}

// Turns the int held by the menu item back into a TableSnippet. The dialect and the table come
// from the same node, so the quoting fits the database the table belongs to.
void BrowserMenus::tableCommand(int snippet) {
    const QModelIndex node = selected(int(SchemaNodeKind::Table));
    if (!node.isValid())
        return;
    insert(
        TableSnippetText(TableSnippet(snippet), dialectOf(node), *mTree->schema()->tableOf(node)));
}

void BrowserMenus::fieldCommand(int snippet) {
    const QModelIndex node = selected(int(SchemaNodeKind::Field));
    if (!node.isValid())
        return;
    const SchemaTable& table = *mTree->schema()->tableOf(node);
    insert(FieldSnippetText(FieldSnippet(snippet), dialectOf(node), table,
                            table.fields[size_t(node.row())]));
}

// Needs no dialect, because a tag holds the field's plain name and not a quoted one.
void BrowserMenus::tagCommand(int form) {
    const QModelIndex node = selected(int(SchemaNodeKind::Field));
    if (!node.isValid())
        return;
    const SchemaTable& table = *mTree->schema()->tableOf(node);
    insert(FieldTagText(table.fields[size_t(node.row())], form));
}

// The connection is looked up only to see that the window is loaded; the reload itself goes by the
// window's identifier.
void BrowserMenus::loadFromDatabase() {
    const QModelIndex node = selected(int(SchemaNodeKind::Database));
    if (node.isValid() && ConnectionOf(node))
        mHost.reloadSchema(DatabaseWindowOf(node));
}

void BrowserMenus::schemaXml(bool load) {
    const QModelIndex node = selected(int(SchemaNodeKind::Database));
    db::Connection* cn = node.isValid() ? ConnectionOf(node) : nullptr;
    if (!cn)
        return;
    // The key is copied out of the node, so the reference handed on does not depend on the node's
    // own string while a load changes the tree.
    const QString key = mTree->schema()->databaseOf(node)->key;
    SchemaXmlCommand(load, *mTree->schema(), key, *cn);
}

void BrowserMenus::buildVocabulary() {
    const QModelIndex node = selected(int(SchemaNodeKind::Field));
    db::Connection* cn = node.isValid() ? ConnectionOf(node) : nullptr;
    if (!cn)
        return;
    const SchemaTable& table = *mTree->schema()->tableOf(node);
    // The table and the field are passed as references into the tree's storage, so both must stay
    // in place until the call returns.
    BuildVocabulary(*cn, mHost.progressRunner(), table, table.fields[size_t(node.row())]);
}
