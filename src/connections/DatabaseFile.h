#pragma once

#include <QByteArray>
#include <QString>

// Database files the program opens directly (File > Open Database File, a
// file dropped on the frame, a file named on the command line): SQLite files
// through the SQLite driver, Access files through the Jet provider's ODBC
// driver. A file is told by its first bytes; its name only says what the
// user meant it to be.
enum class DatabaseFileKind { None, Sqlite, Access };

// What the file's first bytes are: SQLite's 16-byte header "SQLite format 3\0",
// or Jet's (Access 97 to 2003) and ACE's (Access 2007 on) signature after
// four bytes of page header. None for anything else.
DatabaseFileKind DatabaseFileKindOf(const QByteArray& head);

// What the file's name ending suggests (*.db, *.sqlite, *.sqlite3, *.db3 for
// SQLite, *.mdb, *.accdb for Access; any case); None for other names.
DatabaseFileKind DatabaseFileKindByName(const QString& path);

// A file named on the command line or dropped on the frame opens as a
// database when its content or its name says it is one; every other file is
// left to the SQL window.
bool IsDatabaseFileCandidate(const QString& path);

// The open dialogs' filters: SQLite databases then all files; SQLite
// databases, Access databases, all files.
QString SqliteFileFilter();
QString DatabaseFileFilter();

// How a database file opens: the connection string and the caption of its
// Database window (the file's name), or, when it cannot be opened as a
// database, the message that says why (and no connection string).
struct DatabaseFileConnection {
    QString cnStr;
    QString caption;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
DatabaseFileConnection ConnectDatabaseFile(const QString& path);
