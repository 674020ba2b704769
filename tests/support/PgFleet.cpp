/*
 * Builds many small databases for tests: private PostgreSQL servers with the same number of
 * databases each, plus SQLite files with the same tables. start() creates the servers, starts and
 * fills them in parallel threads through startServer(), lists the members, runs the optional
 * per-member SQL and then adds the SQLite files. mMembers keeps PostgreSQL first, ordered by
 * server and then database, and pick() computes positions from that order. A failed step in
 * start() goes through stop(), which leaves the fleet empty.
 */
#include "PgFleet.h"

#include "TestServerUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <thread>

namespace {

QString templateName() {
    return QStringLiteral("fleet_template");
}

QString postgresName(int index) {
    return QStringLiteral("fleet_%1").arg(index, 3, 10, QLatin1Char('0'));
}

QString sqliteName(int index) {
    return QStringLiteral("fleet_lite_%1").arg(index, 2, 10, QLatin1Char('0'));
}

// Runs a whole script on the file, making it if needed; sqlite3_exec() stops at the first
// statement that fails. error must not be null here.
bool runSqlite(const QString& path, const QString& sql, QString* error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        *error =
            QStringLiteral("cannot make %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db)));
        // A failed open can still hand out a handle that must be closed, and the error text
        // belongs to it, so the text is copied first.
        sqlite3_close(db);
        return false;
    }
    char* message = nullptr;
    const bool ok =
        sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok)
        *error = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(message));
    // sqlite3_exec() allocates the message only on an error; freeing null does nothing.
    sqlite3_free(message);
    sqlite3_close(db);
    return ok;
}

}  // namespace

QString PgFleetOptions::defaultSchemaSql() {
    return QStringLiteral(
        "CREATE TABLE items(id integer PRIMARY KEY, name varchar(40), amount integer);\n"
        "INSERT INTO items VALUES (1, 'apple', 10), (2, 'pear', 20), (3, 'plum', 30);\n");
}

PgFleet::PgFleet(PgFleetOptions options) : mOptions(std::move(options)) {}

PgFleet::~PgFleet() {
    stop();
}

bool PgFleet::start(QString* error) {
    if (mRunning)
        return true;
    QString dummy;
    QString& err = error ? *error : dummy;
    const int count = mOptions.servers;
    mServers.clear();
    // The whole vector is built before a thread starts, so the threads only read it and each works
    // on its own server.
    for (int i = 0; i < count; ++i) {
        auto server = std::make_unique<PgServer>();
        server->setExtraConfig(QStringLiteral("shared_buffers = %1\n"
                                              "max_connections = %2\n"
                                              "max_wal_size = 64MB\n"
                                              "min_wal_size = 32MB\n"
                                              "autovacuum = off\n")
                                   .arg(mOptions.sharedBuffers)
                                   .arg(mOptions.maxConnections));
        mServers.push_back(std::move(server));
    }

    // initdb and the copies take a second or more a server: all at once.
    std::vector<QString> errors(static_cast<size_t>(count));
    // char and not bool: vector<bool> packs its elements into shared bytes, and threads writing
    // neighbouring ones would race.
    std::vector<char> ok(static_cast<size_t>(count), 0);
    {
        std::vector<std::thread> threads;
        for (int i = 0; i < count; ++i)
            threads.emplace_back([this, i, &errors, &ok] {
                ok[size_t(i)] = startServer(i, &errors[size_t(i)]) ? 1 : 0;
            });
        for (auto& t : threads)
            t.join();
    }
    for (int i = 0; i < count; ++i) {
        if (!ok[size_t(i)]) {
            err = QStringLiteral("fleet server %1: %2").arg(i).arg(errors[size_t(i)]);
            stop();
            return false;
        }
    }

    mMembers.clear();
    for (int s = 0; s < count; ++s) {
        for (int d = 0; d < mOptions.databasesPerServer; ++d) {
            PgFleetMember m;
            // Numbers run on across servers: with 10 databases each, database 3 of server 1 is 1 *
            // 10 + 3, fleet_013. startServer() creates them by the same formula, and the two must
            // agree.
            m.database = postgresName(s * mOptions.databasesPerServer + d);
            m.name = m.database;
            m.server = s;
            m.connectionString = mServers[size_t(s)]->connectionString(m.database);
            mMembers.push_back(m);
        }
    }
    // Runs after the join, so memberSql is called from this thread alone. Each server gets one
    // script that switches databases with \c.
    if (mOptions.memberSql) {
        for (int s = 0; s < count; ++s) {
            QString script;
            for (const PgFleetMember& m : mMembers)
                if (m.server == s)
                    script += QStringLiteral("\\c %1\n%2\n").arg(m.database, mOptions.memberSql(m));
            if (!mServers[size_t(s)]->runSql(script, QStringLiteral("postgres"), &err)) {
                stop();
                return false;
            }
        }
    }
    if (!makeSqliteFiles(&err)) {
        stop();
        return false;
    }
    mRunning = true;
    return true;
}

bool PgFleet::startServer(int index, QString* error) {
    PgServer& server = *mServers[size_t(index)];
    if (!server.start(error))
        return false;
    // One template with the tables, then copies of it: a copy is a file copy
    // on the server, far faster than running the schema in each database.
    QString script = QStringLiteral("CREATE DATABASE %1;\n\\c %1\n%2\n\\c postgres\n")
                         .arg(templateName(), mOptions.schemaSql);
    for (int d = 0; d < mOptions.databasesPerServer; ++d)
        script += QStringLiteral("CREATE DATABASE %1 TEMPLATE %2;\n")
                      .arg(postgresName(index * mOptions.databasesPerServer + d), templateName());
    return server.runSql(script, QStringLiteral("postgres"), error);
}

bool PgFleet::makeSqliteFiles(QString* error) {
    if (mOptions.sqliteFiles <= 0)
        return true;
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/dorvex-fleet-XXXXXX"));
    if (!dir.isValid()) {
        *error = QStringLiteral("cannot create a folder for the SQLite files");
        return false;
    }
    // The folder must outlive dir, so stop() removes it instead. mSqliteFolder is set before the
    // first file is made, which lets stop() clean up after a failure halfway.
    dir.setAutoRemove(false);
    mSqliteFolder = dir.path();
    for (int i = 0; i < mOptions.sqliteFiles; ++i) {
        PgFleetMember m;
        m.name = sqliteName(i);
        m.database = mSqliteFolder + QLatin1Char('/') + m.name + QStringLiteral(".sqlite");
        m.connectionString = QStringLiteral("Provider=SQLite;Data Source=") + m.database;
        // memberSql sees the member with its name, path and connection string filled in.
        QString sql = mOptions.schemaSql;
        if (mOptions.memberSql)
            sql += QLatin1Char('\n') + mOptions.memberSql(m);
        if (!runSqlite(m.database, sql, error))
            return false;
        mMembers.push_back(m);
    }
    return true;
}

// Does not look at mRunning, because start() calls it for a half-built fleet too.
void PgFleet::stop() {
    for (auto& s : mServers)
        s->stop();
    mServers.clear();
    mMembers.clear();
    if (!mSqliteFolder.isEmpty())
        QDir(mSqliteFolder).removeRecursively();
    mSqliteFolder.clear();
    mRunning = false;
}

std::vector<PgFleetMember> PgFleet::postgresMembers() const {
    std::vector<PgFleetMember> out;
    for (const PgFleetMember& m : mMembers)
        if (!m.isSqlite())
            out.push_back(m);
    return out;
}

std::vector<PgFleetMember> PgFleet::sqliteMembers() const {
    std::vector<PgFleetMember> out;
    for (const PgFleetMember& m : mMembers)
        if (m.isSqlite())
            out.push_back(m);
    return out;
}

// Spreads the choice over the servers, one database from each per round. With 3 servers of 10
// databases, k = 4 gives s = 1 and d = 1, so member 1 * 10 + 1 = 11. Asking for more than there
// are returns fewer.
std::vector<PgFleetMember> PgFleet::pick(int postgresCount, int sqliteCount) const {
    std::vector<PgFleetMember> out;
    const int servers = serverCount();
    const int perServer = mOptions.databasesPerServer;
    for (int k = 0; k < postgresCount && servers > 0; ++k) {
        const int s = k % servers;
        const int d = k / servers;
        // d never falls as k grows, so no later k can find a database either.
        if (d >= perServer)
            break;
        out.push_back(mMembers[size_t(s * perServer + d)]);
    }
    const auto lite = sqliteMembers();
    for (int k = 0; k < sqliteCount && k < int(lite.size()); ++k)
        out.push_back(lite[size_t(k)]);
    return out;
}

PgFleet* PgFleet::shared(QString* error) {
    return sharedTestServer<PgFleet>(error);
}
