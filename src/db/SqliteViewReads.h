#pragma once

#include "db/FieldInfo.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace db {

// The tables and columns a statement reads, as SQLite's authorizer reports
// them while the statement is prepared: those the statement names itself,
// and those each view it names reads in its place. A result's columns name
// their origin through any view (the table behind it), so these reads are
// what tells that the records came through a view.
class SqliteViewReads {
public:
    // Installs the recorder on a newly opened handle; it records nothing
    // until start().
    void install(sqlite3* db);
    // Around the preparation of a statement: start() forgets the last one's reads.
    void start();
    void stop() { mRecording = false; }

    // The view of the catalog the statement names and the fields come
    // through: some field has no origin, or its origin column was read only
    // inside a view. Empty when the statement names no view, or when every
    // field comes from a table it reads directly (a view only in a condition).
    QString viewOf(sqlite3* db, const QList<FieldInfo>& fields) const;

private:
    static int authorize(void* self, int action, const char* table, const char* column,
                         const char* database, const char* context);

    bool mRecording = false;
    QStringList mNamedTables;      // "database\ttable" the statement reads itself, in order
    QSet<QString> mDirectColumns;  // "database\ttable\tcolumn" read by the statement itself
    QSet<QString> mInViewColumns;  // ... read inside a view
};

}  // namespace db
