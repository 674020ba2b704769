#pragma once

#include <QString>
#include <QStringList>

namespace db {

class ConnectionParams;

// Turns the program's connection strings into the string the ODBC driver
// manager is given. "MSDASQL" (or no provider) passes the ODBC keys through;
// the older providers are mapped onto the matching installed driver:
// "SQLOLEDB" onto Microsoft's SQL Server driver or FreeTDS, the Jet and ACE
// providers onto MDBTools. installedDrivers are the names odbcinst lists.
// Raises an AppError (source: provider) naming the installed drivers when the
// needed one is missing.
class OdbcConnectionString {
public:
    // user and password, when not empty, replace the string's own UID and
    // PWD (as the Open call's arguments do).
    static QString build(const ConnectionParams& params, const QString& provider,
                         const QString& user, const QString& password,
                         const QStringList& installedDrivers);

    // The same string with every password value replaced by "***", for
    // messages.
    static QString masked(const QString& odbcString);

    // A value as an ODBC connection string may hold it: in braces when it has
    // characters that would end or confuse it.
    static QString braced(const QString& value);

    // The driver of a string's Driver key without its braces ("{MDBTools}" ->
    // "MDBTools").
    static QString unbraced(const QString& value);

    // The SQL Server driver to use, best first, or empty when none is installed.
    static QString sqlServerDriver(const QStringList& installedDrivers);
};

}  // namespace db
