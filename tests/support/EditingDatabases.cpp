/*
 * Makes a new database on a running PostgreSQL or MariaDB server, fills it with a few known rows
 * and hands back its name and connection string. Both functions take the same path: choose a name,
 * create the database, then run one script of tables and rows inside it. The first step that fails
 * ends the work, reports a test failure and yields an empty result.
 */
#include "EditingDatabases.h"

#include "MariaDbServer.h"
#include "PgServer.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The process id keeps test programs running side by side apart, the counter keeps calls within
// one program apart: prefix "edit" in process 4711 gives edit_4711_1, then edit_4711_2.
QString uniqueName(const QString& prefix) {
    static int count = 0;
    return QStringLiteral("%1_%2_%3").arg(prefix).arg(::getpid()).arg(++count);
}

}  // namespace

EditingDatabase NewPostgresEditingDatabase(PgServer& server, const QString& prefix) {
    const QString database = uniqueName(prefix);
    QString err;
    // CREATE DATABASE needs a call of its own, sent through the postgres database, since
    // PostgreSQL refuses it inside a transaction block. The name is not quoted and capitals would
    // be folded, so the prefix must be a lower-case identifier.
    if (!server.runSql(QStringLiteral("CREATE DATABASE %1").arg(database),
                       QStringLiteral("postgres"), &err) ||
        !server.runSql(
            QStringLiteral(
                "CREATE TABLE items(id serial PRIMARY KEY, name text, active boolean, "
                "data bytea, at timestamp(6));"
                "INSERT INTO items(name, active, data, at) VALUES "
                "('apple', true, '\\x0102', '2024-03-05 07:08:09.123456'), "
                "('pear', false, NULL, NULL);"
                "CREATE SCHEMA \"Sales Dept\";"
                "CREATE TABLE \"Sales Dept\".\"Order\"(\"No\" integer PRIMARY KEY, note text);"
                "INSERT INTO \"Sales Dept\".\"Order\" VALUES (1, 'first'), (2, 'second');"),
            database, &err)) {
        // ADD_FAILURE records the failure without leaving the function, so a value can still be
        // returned; callers check for an empty name.
        ADD_FAILURE() << err.toStdString();
        return {};
    }
    return {database, server.connectionString(database)};
}

EditingDatabase NewMariaDbEditingDatabase(MariaDbServer& server, const QString& prefix) {
    const QString database = uniqueName(prefix);
    QString err;
    if (!server.runSql(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(database),
                       {}, &err) ||
        !server.runSql(QStringLiteral("CREATE TABLE items(id INT AUTO_INCREMENT PRIMARY KEY, name "
                                      "VARCHAR(40), price DECIMAL(8,2), born DATE, data LONGBLOB);"
                                      "INSERT INTO items(name, price, born, data) VALUES "
                                      "('apple', 1.50, '2001-02-03', X'0102'), "
                                      "('pear', NULL, NULL, NULL);"),
                       database, &err)) {
        ADD_FAILURE() << err.toStdString();
        return {};
    }
    // The last three values go in with one arg() call, so a percent sign followed by a digit in
    // the password is not taken for another placeholder.
    return {database,
            QStringLiteral("Driver={MariaDB Unicode};Server=%1;Port=%2;Database=%3;UID=%4;PWD=%5")
                .arg(server.host())
                .arg(server.port())
                .arg(database, server.user(), server.password())};
}
