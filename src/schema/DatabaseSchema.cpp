/*
 * Fills a window's database node either from the live catalog or from the saved schema file.
 * connect adds the node first, as both sources load into it by its key. A complete catalog load
 * starts a background write of the file, and a failed one reads the file instead. Reading the file
 * and destroying the object both wait for such writes to finish.
 */
#include "schema/DatabaseSchema.h"

#include "app/AppGlobals.h"
#include "db/Connection.h"
#include "schema/ConnectionCatalog.h"
#include "schema/SchemaFile.h"
#include "schema/SchemaFileWrites.h"
#include "schema/SchemaModel.h"
#include "schema/SchemaNaming.h"

DatabaseSchema::DatabaseSchema(SchemaModel& model, int id, db::Connection& cn)
    : mModel(model), mCn(cn), mKey(DatabaseKey(id)) {}

DatabaseSchema::~DatabaseSchema() {
    FinishSchemaFileWrites();
}

QString DatabaseSchema::schemaFilePath() const {
    const QString name = SchemaFileName(mCn.connectionString());
    return name.isEmpty() ? QString() : globals().paths.schemaFolder() + QLatin1Char('/') + name;
}

SchemaLoadOutcome DatabaseSchema::connect(const QString& title, bool fromDatabase,
                                          const SchemaProgress& progress) {
    mModel.addDatabaseNode(mKey, title);
    if (!fromDatabase) {
        loadFromFile();
        return {};
    }
    const SchemaLoadOutcome o = loadFromDatabase(progress);
    const QString path = schemaFilePath();
    // A load that is neither complete nor failed takes neither branch: a partial schema does not
    // replace the file, and the file is not read over it.
    if (o.complete() && !path.isEmpty()) {
        // Written while the tree is shown.
        if (const SchemaDatabase* db = mModel.findDatabase(mKey))
            StartSchemaFileWrite(path, *db, SchemaFileIdentity(mCn.connectionString()));
    } else if (o.status == SchemaLoadOutcome::Failed) {
        loadFromFile();
    }
    return o;
}

SchemaLoadOutcome DatabaseSchema::loadFromDatabase(const SchemaProgress& progress) {
    mModel.requestExpanded(mKey, false);
    ConnectionCatalog catalog(mCn);
    const SchemaLoadOutcome o = LoadSchema(mModel, mKey, catalog, progress);
    if (o.status != SchemaLoadOutcome::Failed)
        mModel.requestExpanded(mKey, true);
    return o;
}

bool DatabaseSchema::loadFromFile() {
    const QString path = schemaFilePath();
    if (path.isEmpty())
        return false;
    // An earlier connect may still be writing this file, so wait before reading it.
    FinishSchemaFileWrites();
    // Made only for its naming rules; no list is read from the database.
    ConnectionCatalog catalog(mCn);
    // The file of another connection with the same file name is skipped.
    const SchemaFileOutcome o =
        LoadSchemaXml(mModel, mKey, path, catalog.naming(), mCn.connectionString());
    if (o.ok())
        mModel.requestExpanded(mKey, true);
    return o.ok();
}

void DatabaseSchema::remove() {
    mModel.removeDatabaseNode(mKey);
}
