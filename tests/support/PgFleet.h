#pragma once

#include "PgServer.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// A fleet of databases for tests and benchmarks that work on many connections
// at once: several private PostgreSQL servers on loopback, each with many
// databases, plus SQLite files in a temporary folder. The servers run with
// small memory settings so that four of them fit beside everything else; the
// databases are copies of one template (CREATE DATABASE ... TEMPLATE), which
// is fast. The destructor stops the servers and removes the files.
struct PgFleetOptions {
    int servers = 4;
    int databasesPerServer = 50;
    int sqliteFiles = 20;
    // Each server's limit: enough for about 60 connections of the program
    // besides the fixture's own.
    int maxConnections = 70;
    QString sharedBuffers = QStringLiteral("8MB");
    // Run once in the template database and in every SQLite file: what every
    // database of the fleet holds. The default is items(id key, name,
    // amount) with three rows, valid for both engines.
    QString schemaSql = defaultSchemaSql();
    // Optional: SQL run in each member after it was copied, for example a row
    // naming the member (the member's name is in the argument).
    std::function<QString(const struct PgFleetMember&)> memberSql;

    static QString defaultSchemaSql();
};

// One database of the fleet.
struct PgFleetMember {
    QString name;              // unique in the fleet: "fleet_000", "fleet_lite_00"
    QString connectionString;  // the program's, with the password
    int server = -1;           // index of its PostgreSQL server; -1 for an SQLite file
    QString database;          // the database name, or the SQLite file's path
    bool isSqlite() const { return server < 0; }
};

class PgFleet {
public:
    explicit PgFleet(PgFleetOptions options = {});
    ~PgFleet();
    PgFleet(const PgFleet&) = delete;
    PgFleet& operator=(const PgFleet&) = delete;

    // Starts the servers (at the same time) and makes every database and
    // file; false with a reason in *error when any part fails (then nothing
    // is left running).
    bool start(QString* error = nullptr);
    void stop();
    bool isRunning() const { return mRunning; }

    // Every member: the PostgreSQL databases server by server, then the
    // SQLite files. Names are numbered across the fleet (fleet_000 is the
    // first server's first database, fleet_050 the second server's first when
    // there are 50 a server).
    const std::vector<PgFleetMember>& members() const { return mMembers; }
    std::vector<PgFleetMember> postgresMembers() const;
    std::vector<PgFleetMember> sqliteMembers() const;
    // The first count members taking PostgreSQL ones evenly from every server
    // (round robin), then SQLite files: a group of count of the fleet.
    std::vector<PgFleetMember> pick(int postgresCount, int sqliteCount) const;

    int serverCount() const { return int(mServers.size()); }
    PgServer& server(int i) { return *mServers[size_t(i)]; }
    const PgFleetOptions& options() const { return mOptions; }
    // The folder of the SQLite files.
    QString sqliteFolder() const { return mSqliteFolder; }

    // One started fleet (default options) per process, created on first use
    // and stopped at exit; nullptr with *error set when it cannot start.
    static PgFleet* shared(QString* error = nullptr);

private:
    bool startServer(int index, QString* error);
    bool makeSqliteFiles(QString* error);

    PgFleetOptions mOptions;
    std::vector<std::unique_ptr<PgServer>> mServers;
    std::vector<PgFleetMember> mMembers;
    QString mSqliteFolder;
    bool mRunning = false;
};
