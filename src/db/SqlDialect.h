#pragma once

#include "db/ConnectionParams.h"
#include "db/QuoteStyle.h"
#include "db/SqlKeywords.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {

// The database engines whose SQL, catalogs and limits differ in the ways the
// program cares for.
enum class Engine { SQLite, PostgreSQL, MariaDB, SqlServer, Access, Other };

// How one database spells the names and values the program writes into SQL,
// and the engine's own rules the program follows (how its catalog names
// tables, which tables are its own, its BLOB limit, what it cannot write):
// the one place that knows them. A connection's driver tells its dialect once
// the connection is open (Connection::dialect()); every piece of SQL the
// program builds for the user (tags, quoting in the SQL window, conversions,
// snippets, write-back) and every rule that differs by engine (the schema
// tree, BLOB loading, read-only sources) asks it rather than telling the
// engine again from names.
//
// Values, by engine:
//   text      'it''s' everywhere; MariaDB/MySQL also doubles "\" (and writes
//             NUL as \0) unless the session's sql_mode has
//             NO_BACKSLASH_ESCAPES; SQL Server N'...' when a character lies
//             outside Latin-1; SQLite writes NUL as ||char(0)||; PostgreSQL
//             text cannot hold NUL (an error)
//   Boolean   TRUE/FALSE on PostgreSQL, 1/0 elsewhere
//   binary    X'0AFF' SQLite, MariaDB, other engines; '\x0aff'::bytea
//             PostgreSQL; 0x0AFF SQL Server, Access
//   numbers   digits with a point, no group separators, doubles in the
//             shortest form that reads back to the same value
//   NaN, infinities  'NaN'::float8, 'Infinity'::float8, '-Infinity'::float8
//             on PostgreSQL; 9e999 and -9e999 on SQLite (no NaN there);
//             elsewhere an error
//   dates     '2024-03-05', '07:08:09.250', '2024-03-05 07:08:09' (whatever
//             the user's regional settings)
//   null      NULL
// The default dialect is SQLite's, the embedded default engine: brackets
// around names and only the single quote doubled in text.
class SqlDialect {
public:
    SqlDialect() = default;

    static SqlDialect sqlite();
    static SqlDialect postgres();
    // backslashEscapes: the session's sql_mode lacks NO_BACKSLASH_ESCAPES.
    static SqlDialect mariaDb(bool backslashEscapes = true);
    static SqlDialect sqlServer();
    static SqlDialect access();
    // An engine the program knows nothing special of: standard SQL with its
    // own identifier quote.
    static SqlDialect other(QuoteStyle style);
    // The engine behind an ODBC driver, told by SQL_DBMS_NAME (the words
    // MariaDB, MySQL, Postgres, SQLite, SQL Server, Access, MDB, Jet, in any
    // case); where the name tells none, an Access file when the connection
    // string's Provider (Jet, ACE) or Driver (MDB, Access) names one; else an
    // unknown engine with the identifier quote of SQL_IDENTIFIER_QUOTE_CHAR.
    static SqlDialect fromOdbc(const QString& dbmsName, const QString& identifierQuote,
                               const ConnectionParams& connection = {});

    Engine engine() const { return mEngine; }
    QuoteStyle quoteStyle() const { return mQuoteStyle; }
    bool backslashEscapes() const { return mBackslashEscapes; }
    // The engine's name in messages.
    QString engineName() const;

    // --- Names ---
    // The identifier always quoted, the closing quote character doubled inside
    // (on SQLite a name holding "]" goes in double quotes: brackets cannot
    // hold it there).
    QString quoteIdentifier(const QString& name) const;
    // The identifier quoted only when it needs it (a space, a leading digit, a
    // character other than an ASCII letter, digit or "_", on engines that fold
    // unquoted names to lower case an upper-case letter, and a word the engine
    // reads as its own keyword: keywords()).
    QString quoteName(const QString& name) const;
    // The words a bare name cannot be on this engine: SQL Server's, Access's
    // and MariaDB's reserved words from the lists the program keeps; the
    // drivers replace them with the engine's own list when the connection
    // opens (SQLite's library, PostgreSQL's pg_get_keywords(), MariaDB's
    // INFORMATION_SCHEMA.KEYWORDS, an ODBC driver's SQL_KEYWORDS).
    const SqlKeywords& keywords() const { return mKeywords; }
    // This dialect with another set of keywords.
    SqlDialect withKeywords(const SqlKeywords& words) const;
    // A name with its catalog and schema: each non-empty part quoted on its
    // own and joined by points ("sales"."orders", never "sales.orders").
    QString quoteQualifiedName(const QStringList& parts) const;

    // --- Values ---
    // The text as a string literal.
    QString stringLiteral(const QString& text) const;
    // The value as a literal of its own kind: NULL, a number, a Boolean, a
    // binary literal, and texts and dates as string literals. Raises AppError
    // for a value the engine has no literal for (NaN on most engines).
    QString literal(const QVariant& value) const;
    // An exact number given as its digits ("-12.50", from a decimal column):
    // written as it is. Raises AppError when the text is not such a number.
    QString decimalLiteral(const QString& digits) const;
    QString booleanLiteral(bool value) const;
    QString binaryLiteral(const QByteArray& bytes) const;
    // A floating-point number; raises AppError for NaN and infinities on an
    // engine that has no such values.
    QString realLiteral(double value) const;

    // The value's ordinary text, the same in every locale: 1 and 0 for
    // Booleans, numbers with a point, ISO dates and times, NaN and Infinity
    // where the engine has them, a text as it is. NULL and binary values have
    // none: they give their literal.
    QString plainText(const QVariant& value) const;
    // The value written as it is into SQL: as plainText, but Booleans, binary
    // values, NULL and the special numbers as the engine's literal.
    QString valueText(const QVariant& value) const;

    // --- The engine's catalog ---
    // Names that differ only in letter case are different tables
    // (PostgreSQL, MariaDB/MySQL).
    bool caseSensitiveNames() const;
    // The schema whose tables the user names bare: PostgreSQL's public, SQL
    // Server's dbo; empty where there is none.
    QString defaultSchema() const;
    // True for a table the engine made rather than the user: SQLite's
    // sqlite_*, PostgreSQL's system and temporary schemas (pg_*,
    // information_schema), MariaDB's system databases, SQL Server's sys and
    // INFORMATION_SCHEMA, Access's MSys*. None on an unknown engine.
    bool isSystemTable(const QString& catalog, const QString& schema, const QString& name) const;

    // --- Limits and writes ---
    // The largest binary value one field takes where the engine itself fixes
    // it (SQLite's SQLITE_MAX_LENGTH, PostgreSQL's bytea), with its words in
    // messages; 0 and no words where the engine fixes none.
    qint64 blobLimit() const;
    QString blobLimitText() const;
    // The server variable that limits a binary value where the server sets it
    // (MariaDB/MySQL's max_allowed_packet); empty elsewhere.
    QString blobLimitVariable() const;
    // The program cannot write to this engine at all: Access files are read
    // through MDBTools, which only reads.
    bool cannotWrite() const;
    // The query that answers "on" when the session takes no writes
    // (PostgreSQL's standbys and read-only sessions); empty where the engine
    // has none.
    QString readOnlyQuery() const;
    // UPDATE and DELETE take a LIMIT (MariaDB/MySQL).
    bool writesTakeLimit() const;
    // A write counts the rows it changed rather than those it found
    // (MariaDB/MySQL): a row that already held the values counts 0.
    bool countsChangedRows() const;
    // The query that reads the key the session's last INSERT generated; empty
    // where the engine has none the program knows.
    QString lastInsertIdQuery() const;

    bool operator==(const SqlDialect&) const = default;

private:
    SqlDialect(Engine engine, QuoteStyle style, bool backslashEscapes = false,
               SqlKeywords keywords = {})
        : mEngine(engine),
          mQuoteStyle(style),
          mBackslashEscapes(backslashEscapes),
          mKeywords(std::move(keywords)) {}

    QString nonFiniteName(double value) const;

    Engine mEngine = Engine::SQLite;
    QuoteStyle mQuoteStyle = QuoteStyle::Brackets;
    bool mBackslashEscapes = false;
    SqlKeywords mKeywords;  // shared by every copy
};

}  // namespace db
