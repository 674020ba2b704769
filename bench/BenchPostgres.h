#pragma once

#include "PgFleet.h"
#include "PgServer.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

struct pg_conn;

// The PostgreSQL server a case connects to: the one DORVEX_BENCH_PG names
// (the program's connection string, "Provider=PostgreSQL;Host=...;Port=...",
// or libpq's "host=... port=... dbname=... user=... password=..."), or else a
// private one started into server, on the port DORVEX_BENCH_PG_PORT gives or
// a free one. Returns the program's connection string; empty (and a message)
// when there is no server.
QString benchPgConnectionString(std::unique_ptr<PgServer>& server, const char* name);

// libpq parameters of one of the program's connection strings.
struct BenchPgParams {
    std::string host = "127.0.0.1", port = "5432", dbname = "postgres", user, password;
};
BenchPgParams benchPgParams(const QString& cnStr);

// A raw libpq connection with notices silenced; nullptr (and a message) on failure.
pg_conn* benchPgConnect(const BenchPgParams& p, const char* name);
// Runs SQL text on a connection of its own; false (and a message) on failure.
bool benchPgExec(const BenchPgParams& p, const std::string& sql, const char* name);
// The first value of the first row of a query, as text; empty on failure.
std::string benchPgValue(const BenchPgParams& p, const std::string& sql, const char* name);

// A private fleet of PostgreSQL servers and SQLite files (tests/support's
// PgFleet) started into fleet; false (and a message) when it cannot start.
bool benchPgFleet(std::unique_ptr<PgFleet>& fleet, const PgFleetOptions& options, const char* name);
