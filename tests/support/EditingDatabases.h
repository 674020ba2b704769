#pragma once

#include <QString>

class MariaDbServer;
class PgServer;

// The databases the editing tests write to, each new and of its own on the
// private servers. PostgreSQL: items(id serial key, name, active, data bytea,
// at timestamp(6)) with apple and pear, and "Sales Dept"."Order"("No" key,
// note) with two rows, whose names need quoting. MariaDB: items(id
// AUTO_INCREMENT key, name, price DECIMAL(8,2), born DATE, data LONGBLOB)
// with apple and pear.
struct EditingDatabase {
    QString name;              // empty after a test failure was reported
    QString connectionString;  // the program's, with the password
};
EditingDatabase NewPostgresEditingDatabase(PgServer& server, const QString& prefix);
EditingDatabase NewMariaDbEditingDatabase(MariaDbServer& server, const QString& prefix);
