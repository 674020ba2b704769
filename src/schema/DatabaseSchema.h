#pragma once

#include "schema/SchemaLoader.h"

#include <QString>

class SchemaModel;

namespace db {
class Connection;
}

// The schema of one Database window: its node in the browser (key "d" + the
// window's identifier) while it is connected, filled from the database's
// catalog or from the connection's schema file in the schema folder.
class DatabaseSchema {
public:
    DatabaseSchema(SchemaModel& model, int id, db::Connection& cn);
    // Waits for the schema file being written.
    ~DatabaseSchema();
    DatabaseSchema(const DatabaseSchema&) = delete;
    DatabaseSchema& operator=(const DatabaseSchema&) = delete;

    const QString& key() const { return mKey; }
    // The connection's schema file (the schema folder + SchemaFileName), or
    // empty when the connection string names no database.
    QString schemaFilePath() const;

    // Connecting: adds the node under the window's title and fills it. With
    // fromDatabase the catalog is read, and a complete load is saved to the
    // schema file; a failed one falls back to the file. Without, the schema
    // file is read, unless it was written for another connection. File
    // errors are silent; the load's failure is returned for the caller to
    // show. The file is written on a thread of its own (SchemaFileWrites.h).
    SchemaLoadOutcome connect(const QString& title, bool fromDatabase,
                              const SchemaProgress& progress);
    // Reads the catalog into the node again (the node stays collapsed while
    // it loads and is expanded unless the load failed).
    SchemaLoadOutcome loadFromDatabase(const SchemaProgress& progress);
    // Removes the node and its word lists; a missing one is ignored.
    void remove();

private:
    bool loadFromFile();

    SchemaModel& mModel;
    db::Connection& mCn;
    QString mKey;
};
