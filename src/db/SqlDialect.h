#pragma once

#include "db/QuoteStyle.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {

// The database engines whose SQL differs in the ways the program cares for.
enum class Engine { SQLite, PostgreSQL, MariaDB, SqlServer, Access, Other };

// How one database spells the names and values the program writes into SQL:
// the one place that knows it. A connection reports its dialect once it is
// open (Connection::dialect()); every piece of SQL the program builds for the
// user (tags, quoting in the SQL window, conversions, snippets, write-back)
// asks it rather than writing quotes itself.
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
    // The engine behind an ODBC driver, told by SQL_DBMS_NAME, with the
    // identifier quote of SQL_IDENTIFIER_QUOTE_CHAR for an unknown engine.
    static SqlDialect fromOdbc(const QString& dbmsName, const QString& identifierQuote);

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
    // character other than an ASCII letter, digit or "_", and on engines that
    // fold unquoted names to lower case an upper-case letter).
    QString quoteName(const QString& name) const;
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

    bool operator==(const SqlDialect&) const = default;

private:
    SqlDialect(Engine engine, QuoteStyle style, bool backslashEscapes = false)
        : mEngine(engine), mQuoteStyle(style), mBackslashEscapes(backslashEscapes) {}

    QString nonFiniteName(double value) const;

    Engine mEngine = Engine::SQLite;
    QuoteStyle mQuoteStyle = QuoteStyle::Brackets;
    bool mBackslashEscapes = false;
};

}  // namespace db
