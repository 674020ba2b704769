/*
 * Picks the PostgreSQL server a case measures and runs SQL on it. benchPgConnectionString takes
 * the server from the environment or starts a private one, benchPgParams splits such a string into
 * libpq parameters, and benchPgExec and benchPgValue take those. These two connect through
 * benchPgConnect and close the connection before they return, so no session state carries from one
 * call to the next. Failures go to failBenchf, which also makes the run exit with 1.
 */
#include "BenchPostgres.h"

#include "BenchRegistry.h"

#include <libpq-fe.h>
#include <QStringList>
#include <cstdlib>

namespace {

// libpq's "key=value ..." form as the program's connection string.
QString fromLibpqConninfo(const QString& conninfo, const char* name) {
    char* err = nullptr;
    // Options the text leaves out come back with a null val, not a default, and the loop skips
    // them. So "host=db port=5433" becomes "Provider=PostgreSQL;Host=db;Port=5433", and options
    // missing from the keys table are dropped.
    PQconninfoOption* opts = PQconninfoParse(conninfo.toUtf8().constData(), &err);
    if (!opts) {
        failBenchf(name, "DORVEX_BENCH_PG: %s", err ? err : "not understood");
        PQfreemem(err);
        return {};
    }
    QString out = QStringLiteral("Provider=PostgreSQL");
    const struct {
        const char* libpq;
        const char* ours;
    } keys[] = {{"host", "Host"},
                {"port", "Port"},
                {"dbname", "Database"},
                {"user", "User ID"},
                {"password", "Password"}};
    for (PQconninfoOption* o = opts; o->keyword; ++o) {
        if (!o->val)
            continue;
        for (const auto& k : keys)
            if (qstrcmp(o->keyword, k.libpq) == 0)
                out +=
                    QStringLiteral(";%1=%2").arg(QLatin1String(k.ours), QString::fromUtf8(o->val));
    }
    PQconninfoFree(opts);
    return out;
}

}  // namespace

QString benchPgConnectionString(std::unique_ptr<PgServer>& server, const char* name) {
    const QString given = qEnvironmentVariable("DORVEX_BENCH_PG").trimmed();
    // A semicolon or a leading "Provider=" marks the program's own form, which is returned
    // unchanged; other text is parsed as libpq's.
    if (!given.isEmpty())
        return given.contains(QLatin1Char(';')) ||
                       given.startsWith(QLatin1String("Provider="), Qt::CaseInsensitive)
                   ? given
                   : fromLibpqConninfo(given, name);
    // The caller's pointer owns the server, so it must be kept for as long as the returned string
    // is in use. An unset port variable reads as 0.
    server = std::make_unique<PgServer>();
    QString err;
    if (!server->start(&err, qEnvironmentVariableIntValue("DORVEX_BENCH_PG_PORT"))) {
        failBenchf(name, "no server: %s", qPrintable(err));
        return {};
    }
    return server->connectionString();
}

BenchPgParams benchPgParams(const QString& cnStr) {
    BenchPgParams p;
    for (const QString& piece : cnStr.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Splits at the first "=" only, so "Password=a=b" gives the value "a=b". Fields whose key
        // is not in the string keep the defaults of BenchPgParams, and a repeated key takes its
        // last value.
        const int eq = int(piece.indexOf(QLatin1Char('=')));
        if (eq < 0)
            continue;
        const QString key = piece.left(eq).trimmed().toUpper();
        const std::string value = piece.mid(eq + 1).trimmed().toStdString();
        if (key == QLatin1String("HOST") || key == QLatin1String("SERVER") ||
            key == QLatin1String("DATA SOURCE"))
            p.host = value;
        else if (key == QLatin1String("PORT"))
            p.port = value;
        else if (key == QLatin1String("DATABASE") || key == QLatin1String("INITIAL CATALOG"))
            p.dbname = value;
        else if (key == QLatin1String("USER ID") || key == QLatin1String("UID"))
            p.user = value;
        else if (key == QLatin1String("PASSWORD") || key == QLatin1String("PWD"))
            p.password = value;
    }
    return p;
}

pg_conn* benchPgConnect(const BenchPgParams& p, const char* name) {
    const char* keys[] = {"host", "port", "dbname", "user", "password", nullptr};
    const char* values[] = {p.host.c_str(), p.port.c_str(),     p.dbname.c_str(),
                            p.user.c_str(), p.password.c_str(), nullptr};
    // The arrays only borrow the strings of p. The 0 keeps dbname a plain name, not a connection
    // string to expand, and libpq uses its own default for an empty value.
    PGconn* cn = PQconnectdbParams(keys, values, 0);
    if (PQstatus(cn) != CONNECTION_OK) {
        // The message belongs to the connection, so it is read before PQfinish, which even a
        // failed connection needs. On success the caller must call PQfinish.
        failBenchf(name, "%s", PQerrorMessage(cn));
        PQfinish(cn);
        return nullptr;
    }
    PQsetNoticeProcessor(
        cn, [](void*, const char*) {}, nullptr);
    return cn;
}

bool benchPgExec(const BenchPgParams& p, const std::string& sql, const char* name) {
    PGconn* cn = benchPgConnect(p, name);
    if (!cn)
        return false;
    // Several statements in one text run as a single transaction unless the text has its own BEGIN
    // or COMMIT, and the result is that of the last one run.
    PGresult* r = PQexec(cn, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok)
        failBenchf(name, "%s", PQerrorMessage(cn));
    PQclear(r);
    PQfinish(cn);
    return ok;
}

std::string benchPgValue(const BenchPgParams& p, const std::string& sql, const char* name) {
    PGconn* cn = benchPgConnect(p, name);
    if (!cn)
        return {};
    PGresult* r = PQexec(cn, sql.c_str());
    std::string value;
    // No row or a NULL counts as a failure, while an empty text does not, although both return an
    // empty string. The value is copied because PQclear frees libpq's buffer.
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 && !PQgetisnull(r, 0, 0))
        value = PQgetvalue(r, 0, 0);
    else
        failBenchf(name, "%s", PQerrorMessage(cn));
    PQclear(r);
    PQfinish(cn);
    return value;
}

bool benchPgFleet(std::unique_ptr<PgFleet>& fleet, const PgFleetOptions& options,
                  const char* name) {
    fleet = std::make_unique<PgFleet>(options);
    QString err;
    if (fleet->start(&err))
        return true;
    failBenchf(name, "no fleet: %s", qPrintable(err));
    // Leaves fleet null after a failure, so a non-null fleet is one that started.
    fleet.reset();
    return false;
}
