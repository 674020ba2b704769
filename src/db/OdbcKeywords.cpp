// The words an ODBC connection's names cannot be bare: what the driver lists
// beyond ODBC's own (SQL_KEYWORDS) and the engine's list: MariaDB's and
// PostgreSQL's read from the server, SQL Server's and Access's kept in the
// program, ODBC's reserved words for any other engine.
#include "db/OdbcDriver.h"
#include "db/OdbcStatement.h"
#include "db/SqlKeywordLists.h"

#include <sql.h>
#include <sqlext.h>

namespace db {

namespace {

SQLWCHAR* sqlText(const QString& s) {
    return reinterpret_cast<SQLWCHAR*>(const_cast<ushort*>(s.utf16()));
}

}  // namespace

QStringList OdbcSession::queryWords(const QString& sql) {
    OdbcStatement st(*this);
    QStringList words;
    if (!st.check(SQLExecDirectW(st.handle(), sqlText(sql), SQL_NTS), true))
        return {};
    while (SQL_SUCCEEDED(SQLFetch(st.handle())))
        words << st.text(1).trimmed();
    return words;
}

SqlKeywords OdbcSession::mariaDbKeywords() {
    // MySQL 8 marks its reserved words; MariaDB (10.6 on) lists every keyword
    // of its version, of which the program knows the reserved ones; an older
    // server lists none.
    const QStringList reserved =
        queryWords(QStringLiteral("SELECT WORD FROM INFORMATION_SCHEMA.KEYWORDS WHERE RESERVED"));
    if (!reserved.isEmpty())
        return SqlKeywords(reserved);
    const SqlKeywords server(
        queryWords(QStringLiteral("SELECT WORD FROM INFORMATION_SCHEMA.KEYWORDS")));
    if (server.isEmpty())
        return mariaDbReservedKeywords();
    return mariaDbReservedKeywords().intersected(server);
}

SqlKeywords OdbcSession::readKeywords() {
    const SqlKeywords driverWords(
        infoText(SQL_KEYWORDS).split(QLatin1Char(','), Qt::SkipEmptyParts));
    switch (mDialect.engine()) {
        case Engine::MariaDB:
            return mariaDbKeywords().united(driverWords);
        case Engine::PostgreSQL: {
            const SqlKeywords server(queryWords(QString::fromLatin1(postgresKeywordsQuery())));
            return (server.isEmpty() ? odbcReservedKeywords() : server).united(driverWords);
        }
        case Engine::SqlServer:
        case Engine::Access:
            return mDialect.keywords().united(driverWords);
        case Engine::SQLite:
        case Engine::Other:
            break;
    }
    return odbcReservedKeywords().united(driverWords);
}

}  // namespace db
