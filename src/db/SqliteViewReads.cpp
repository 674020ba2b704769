/*
 * Records which columns a statement reads while SQLite prepares it, and uses that record to find
 * the view its fields come through. The authorizer callback sorts the reported reads by whether
 * SQLite names an enclosing view or trigger. viewOf then compares the fields' origins with both
 * sets and looks up the named tables in the schema until one proves to be a view. The order is
 * install once per handle, then start, prepare, stop and viewOf for a statement.
 */
#include "db/SqliteViewReads.h"

#include <sqlite3.h>

namespace db {

namespace {

QString key(const QString& database, const QString& table) {
    return database + QLatin1Char('\t') + table;
}

QString key(const QString& database, const QString& table, const QString& column) {
    return key(database, table) + QLatin1Char('\t') + column.toLower();
}

// True when the schema of database holds a view of that name.
bool isView(sqlite3* db, const QString& database, const QString& name) {
    QString schema = database;
    // A schema name cannot be a bound parameter, so it is quoted, with inner quotes doubled.
    const QByteArray sql = "SELECT 1 FROM \"" +
                           schema.replace(QLatin1Char('"'), QLatin1String("\"\"")).toUtf8() +
                           "\".sqlite_master WHERE type = 'view' AND name = ?1";
    sqlite3_stmt* st = nullptr;
    bool found = false;
    // This prepare passes through the same authorizer. Recording must be stopped by now, or its
    // reads would be added to mNamedTables while viewOf loops over it.
    if (sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &st, nullptr) ==
        SQLITE_OK) {
        const QByteArray n = name.toUtf8();
        sqlite3_bind_text(st, 1, n.constData(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
        found = sqlite3_step(st) == SQLITE_ROW;
    }
    sqlite3_finalize(st);
    return found;
}

}  // namespace

void SqliteViewReads::install(sqlite3* db) {
    mRecording = false;
    // SQLite keeps this pointer, so the object must stay at its address while the handle prepares
    // statements.
    sqlite3_set_authorizer(db, &SqliteViewReads::authorize, this);
}

void SqliteViewReads::start() {
    mNamedTables.clear();
    mDirectColumns.clear();
    mInViewColumns.clear();
    mRecording = true;
}

int SqliteViewReads::authorize(void* self, int action, const char* table, const char* column,
                               const char* database, const char* context) {
    auto* reads = static_cast<SqliteViewReads*>(self);
    if (!reads->mRecording || action != SQLITE_READ || !table || !database)
        return SQLITE_OK;
    const QString db = QString::fromUtf8(database);
    const QString tb = QString::fromUtf8(table);
    const QString col = QString::fromUtf8(column ? column : "");
    // The context names the innermost view (or trigger) the read is made for.
    if (context) {
        reads->mInViewColumns.insert(key(db, tb, col));
    } else {
        reads->mDirectColumns.insert(key(db, tb, col));
        const QString named = key(db, tb);
        if (!reads->mNamedTables.contains(named))
            reads->mNamedTables.append(named);
    }
    return SQLITE_OK;
}

QString SqliteViewReads::viewOf(sqlite3* db, const QList<FieldInfo>& fields) const {
    bool throughView = false;
    for (const FieldInfo& f : fields) {
        if (f.baseTable.isEmpty() || f.baseColumn.isEmpty()) {
            throughView = true;
            break;
        }
        const QString origin = key(f.baseCatalog, f.baseTable, f.baseColumn);
        // If view v reads t.a, selecting a from v puts t's column in the in-view set only, and v
        // is returned. A column read both ways counts as direct.
        if (mInViewColumns.contains(origin) && !mDirectColumns.contains(origin)) {
            throughView = true;
            break;
        }
    }
    if (!throughView)
        return {};
    for (const QString& named : mNamedTables) {
        const qsizetype tab = named.indexOf(QLatin1Char('\t'));
        const QString name = named.mid(tab + 1);
        if (isView(db, named.left(tab), name))
            return name;
    }
    return {};
}

}  // namespace db
