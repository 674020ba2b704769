/*
 * Answers, for one database engine, how names and values are written in SQL and where its
 * behaviour differs. A dialect is a small value made by a factory function, or by fromOdbc from
 * what a driver reports; engine, quote style, backslash rule and keyword list then steer the other
 * methods. Values are written in layers: literal quotes texts and dates and hands the rest to
 * valueText, which handles booleans and doubles and leaves the remainder to plainText. What an
 * engine cannot express raises an error instead of being altered.
 */
#include "db/SqlDialect.h"

#include "app/AppError.h"
#include "app/TextUtils.h"
#include "db/IdentifierQuoting.h"
#include "db/SqlKeywordLists.h"
#include "db/ValueKind.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <charconv>
#include <cmath>

namespace db {

namespace {

constexpr qint64 kSqliteMaxLength = 1000000000;   // SQLITE_MAX_LENGTH's default
constexpr qint64 kPostgresMaxField = 1073741823;  // 1 GB less one byte: a bytea's limit

template <typename Real>
QString shortestReal(Real value) {
    // The shortest text that reads back to the same value, with a point
    // whatever the locale; plain digits for every magnitude a user would
    // write that way, an exponent only for the very large and very small.
    const Real magnitude = value < 0 ? -value : value;
    // Zero is tested by itself because it lies below 1e-7 and would otherwise come out as 0e+00.
    // At the upper end 1e20 is written as 1 and twenty zeros, while 1e21 becomes 1e+21.
    const auto format = magnitude == 0 || (magnitude >= Real(1e-7) && magnitude < Real(1e21))
                            ? std::chars_format::fixed
                            : std::chars_format::scientific;
    // Fixed notation is used only between 1e-7 and 1e21, so both forms stay far below 400
    // characters and to_chars cannot run out of room. Callers pass finite values only.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString dateText(QDate date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// Milliseconds appear only when there are some: 08:05:00 stays as it is, a quarter of a second
// later gives 08:05:00.250.
QString timeText(QTime time) {
    return time.toString(time.msec() != 0 ? QStringLiteral("HH:mm:ss.zzz")
                                          : QStringLiteral("HH:mm:ss"));
}

bool isUnsigned(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::UShort:
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UChar:
            return true;
        default:
            return false;
    }
}

// Unsigned types are read as unsigned, because a value such as 18446744073709551615 does not fit a
// signed 64-bit number.
QString integerText(const QVariant& value) {
    return isUnsigned(value) ? QString::number(value.toULongLong())
                             : QString::number(value.toLongLong());
}

// Unsigned values beyond the signed range count as text to the layer; here
// they stay numbers.
bool isBigUnsigned(const QVariant& value) {
    return value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong;
}

// A float is formatted as a float: 0.1f gives 0.1, whereas widened to double first it would give
// 0.10000000149011612.
QString finiteRealText(const QVariant& value) {
    if (value.typeId() == QMetaType::Float)
        return shortestReal(value.toFloat());
    return shortestReal(value.toDouble());
}

[[noreturn]] void raiseNoNul(const QString& engine) {
    RaiseAppError(
        QStringLiteral("The character NUL cannot be written in an SQL text for %1.").arg(engine));
}

}  // namespace

SqlDialect SqlDialect::sqlite() {
    return {Engine::SQLite, QuoteStyle::Brackets};
}

SqlDialect SqlDialect::postgres() {
    return {Engine::PostgreSQL, QuoteStyle::DoubleQuotes};
}

// backslashEscapes says whether the server reads a backslash in a string as an escape, which
// depends on its SQL mode; stringLiteral doubles backslashes only when it is set.
SqlDialect SqlDialect::mariaDb(bool backslashEscapes) {
    return {Engine::MariaDB, QuoteStyle::Backticks, backslashEscapes, mariaDbReservedKeywords()};
}

SqlDialect SqlDialect::sqlServer() {
    return {Engine::SqlServer, QuoteStyle::Brackets, false, sqlServerReservedKeywords()};
}

SqlDialect SqlDialect::access() {
    return {Engine::Access, QuoteStyle::Brackets, false, accessReservedKeywords()};
}

SqlDialect SqlDialect::other(QuoteStyle style) {
    return {Engine::Other, style};
}

// Tries the engine name the driver reports, then the connection's own parameters, and last the
// quote character, which yields only a quote style for an engine that stays unknown. Words are
// matched anywhere in the text and in any case, so "Microsoft SQL Server" is recognised.
SqlDialect SqlDialect::fromOdbc(const QString& dbmsName, const QString& identifierQuote,
                                const ConnectionParams& connection) {
    const auto any = [](const QString& text, std::initializer_list<const char*> words) {
        for (const char* w : words) {
            if (text.contains(QLatin1String(w), Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    if (any(dbmsName, {"MariaDB", "MySQL"}))
        return mariaDb();
    if (any(dbmsName, {"Postgres"}))
        return postgres();
    if (any(dbmsName, {"SQLite"}))
        return sqlite();
    if (any(dbmsName, {"SQL Server"}))
        return sqlServer();
    // MDB also stands for MDBTOOLS, the Access driver's own name.
    if (any(dbmsName, {"ACCESS", "MDB", "Jet"}))
        return access();
    // A driver that names no engine, opened on an Access file.
    if (any(connection.value(QStringLiteral("Provider")), {"Jet", "ACE.OLEDB"}) ||
        any(connection.value(QStringLiteral("Driver")), {"MDB", "Access"}))
        return access();
    // An ODBC driver without quoted identifiers reports a single blank; trimmed, it is empty and
    // falls to brackets below.
    const QString quote = identifierQuote.trimmed();
    if (quote == QLatin1String("`"))
        return other(QuoteStyle::Backticks);
    if (quote == QLatin1String("[") || quote.isEmpty())
        return other(QuoteStyle::Brackets);
    return other(QuoteStyle::DoubleQuotes);
}

QString SqlDialect::engineName() const {
    switch (mEngine) {
        case Engine::SQLite:
            return QStringLiteral("SQLite");
        case Engine::PostgreSQL:
            return QStringLiteral("PostgreSQL");
        case Engine::MariaDB:
            return QStringLiteral("MariaDB");
        case Engine::SqlServer:
            return QStringLiteral("SQL Server");
        case Engine::Access:
            return QStringLiteral("Access");
        case Engine::Other:
            break;
    }
    return QStringLiteral("this database");
}

bool SqlDialect::caseSensitiveNames() const {
    return mEngine == Engine::PostgreSQL || mEngine == Engine::MariaDB;
}

QString SqlDialect::defaultSchema() const {
    switch (mEngine) {
        case Engine::PostgreSQL:
            return QStringLiteral("public");
        case Engine::SqlServer:
            return QStringLiteral("dbo");
        default:
            return {};
    }
}

// Goes by the table's name for SQLite and Access, by its schema for PostgreSQL and SQL Server, and
// by its database for MariaDB. For an unknown engine no table counts as a system table.
bool SqlDialect::isSystemTable(const QString& catalog, const QString& schema,
                               const QString& name) const {
    switch (mEngine) {
        case Engine::SQLite:
            return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
        case Engine::PostgreSQL:
            return schema == QLatin1String("information_schema") ||
                   schema.startsWith(QLatin1String("pg_"));
        case Engine::MariaDB: {
            static const QStringList system = {
                QStringLiteral("mysql"), QStringLiteral("information_schema"),
                QStringLiteral("performance_schema"), QStringLiteral("sys")};
            // MariaDB's catalogs are its databases; some lists give them as schemas.
            const QString owner = catalog.isEmpty() ? schema : catalog;
            return system.contains(owner, Qt::CaseInsensitive);
        }
        case Engine::SqlServer:
            return schema.compare(QLatin1String("sys"), Qt::CaseInsensitive) == 0 ||
                   schema.compare(QLatin1String("INFORMATION_SCHEMA"), Qt::CaseInsensitive) == 0;
        case Engine::Access:
            return name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive);
        case Engine::Other:
            break;
    }
    return false;
}

// 0 means that no fixed limit is known here, not that nothing fits. For MariaDB the limit is a
// server setting, which blobLimitVariable names.
qint64 SqlDialect::blobLimit() const {
    switch (mEngine) {
        case Engine::SQLite:
            return kSqliteMaxLength;
        case Engine::PostgreSQL:
            return kPostgresMaxField;
        default:
            return 0;
    }
}

// The figures repeat the constants used by blobLimit, so both must change together.
QString SqlDialect::blobLimitText() const {
    switch (mEngine) {
        case Engine::SQLite:
            return QStringLiteral("SQLite's limit of 1,000,000,000 bytes");
        case Engine::PostgreSQL:
            return QStringLiteral("PostgreSQL's limit of 1 GB (1,073,741,823 bytes) for bytea");
        default:
            return {};
    }
}

QString SqlDialect::blobLimitVariable() const {
    return mEngine == Engine::MariaDB ? QStringLiteral("max_allowed_packet") : QString();
}

bool SqlDialect::cannotWrite() const {
    return mEngine == Engine::Access;
}

QString SqlDialect::readOnlyQuery() const {
    return mEngine == Engine::PostgreSQL ? QStringLiteral("SHOW transaction_read_only") : QString();
}

bool SqlDialect::writesTakeLimit() const {
    return mEngine == Engine::MariaDB;
}

// RowWriter::run relies on this: after its count found the one row, a write that reports 0 changed
// rows is still taken as done.
bool SqlDialect::countsChangedRows() const {
    return mEngine == Engine::MariaDB;
}

// These read state that belongs to the session, so the query must go out on the session that did
// the insert. An empty string means there is no such query for the engine.
QString SqlDialect::lastInsertIdQuery() const {
    switch (mEngine) {
        case Engine::MariaDB:
            return QStringLiteral("SELECT LAST_INSERT_ID()");
        case Engine::SQLite:
            return QStringLiteral("SELECT last_insert_rowid()");
        case Engine::SqlServer:
            return QStringLiteral("SELECT @@IDENTITY");
        case Engine::PostgreSQL:
            return QStringLiteral("SELECT lastval()");
        case Engine::Access:
        case Engine::Other:
            break;
    }
    return {};
}

QString SqlDialect::quoteIdentifier(const QString& name) const {
    // SQLite ends a bracketed name at the first "]", doubled or not; its
    // double quotes can hold any name.
    if (mEngine == Engine::SQLite && name.contains(QLatin1Char(']')))
        return db::quoteIdentifier(name, QuoteStyle::DoubleQuotes);
    return db::quoteIdentifier(name, mQuoteStyle);
}

// A keyword is always quoted, and so is an SQLite name holding "]", which needs the switch to
// double quotes made in quoteIdentifier. Other names are left to QuoteName.
QString SqlDialect::quoteName(const QString& name) const {
    if ((mEngine == Engine::SQLite && name.contains(QLatin1Char(']'))) || mKeywords.contains(name))
        return quoteIdentifier(name);
    return QuoteName(name, mQuoteStyle);
}

// Returns a changed copy whose list replaces the old one rather than adding to it; this dialect
// stays as it was.
SqlDialect SqlDialect::withKeywords(const SqlKeywords& words) const {
    SqlDialect d = *this;
    d.mKeywords = words;
    return d;
}

// Each part is quoted by itself, so a dot inside a name does not split it. Empty parts are
// skipped: an empty catalog, dbo and Orders give [dbo].[Orders] on SQL Server, without a leading
// dot.
QString SqlDialect::quoteQualifiedName(const QStringList& parts) const {
    QStringList quoted;
    for (const QString& part : parts) {
        if (!part.isEmpty())
            quoted << quoteIdentifier(part);
    }
    return quoted.join(QLatin1Char('.'));
}

// Quotes a text for the engine, doubling each single quote: it's becomes 'it''s'. A NUL is escaped
// where the engine offers a way and raises otherwise.
QString SqlDialect::stringLiteral(const QString& text) const {
    const bool backslashes = mEngine == Engine::MariaDB && mBackslashEscapes;
    QString out;
    out.reserve(text.size() + 2);
    bool wide = false;
    out += QLatin1Char('\'');
    for (const QChar c : text) {
        if (c == QLatin1Char('\'')) {
            out += QLatin1String("''");
        } else if (c == QLatin1Char('\\') && backslashes) {
            out += QLatin1String("\\\\");
        } else if (c.unicode() == 0) {
            // A NUL would end the statement text on its way to the server.
            if (backslashes)
                out += QLatin1String("\\0");
            else if (mEngine == Engine::SQLite)
                out += QLatin1String("'||char(0)||'");
            else
                raiseNoNul(engineName());
        } else {
            wide = wide || c.unicode() > 0xFF;
            out += c;
        }
    }
    out += QLatin1Char('\'');
    // For a, NUL, b the text is now 'a'||char(0)||'b'. The parentheses keep it a single value when
    // it stands inside a larger expression.
    if (mEngine == Engine::SQLite && text.contains(QChar(0)))
        return QLatin1Char('(') + out + QLatin1Char(')');
    // Without the N prefix SQL Server reads the literal in a code page and can lose characters
    // that are not in it. Only a character above U+00FF sets wide, so other texts stay plain.
    if (wide && mEngine == Engine::SqlServer)
        return QLatin1Char('N') + out;
    return out;
}

// PostgreSQL does not take the number 1 for a boolean column, hence the words.
QString SqlDialect::booleanLiteral(bool value) const {
    if (mEngine == Engine::PostgreSQL)
        return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// The bytes DE AD become '\xdead'::bytea for PostgreSQL, 0xDEAD for SQL Server and Access, and
// X'DEAD' for the others.
QString SqlDialect::binaryLiteral(const QByteArray& bytes) const {
    switch (mEngine) {
        case Engine::PostgreSQL:
            return QStringLiteral("'\\x") + QString::fromLatin1(bytes.toHex()) +
                   QStringLiteral("'::bytea");
        case Engine::SqlServer:
        case Engine::Access:
            return QStringLiteral("0x") + QString::fromLatin1(bytes.toHex().toUpper());
        default:
            return QStringLiteral("X'") + QString::fromLatin1(bytes.toHex().toUpper()) +
                   QLatin1Char('\'');
    }
}

QString SqlDialect::nonFiniteName(double value) const {
    // NaN must be tested first: its comparison with 0 is false, so it would otherwise be named
    // -Infinity.
    const QString name = std::isnan(value) ? QStringLiteral("NaN")
                         : value > 0       ? QStringLiteral("Infinity")
                                           : QStringLiteral("-Infinity");
    if (mEngine != Engine::PostgreSQL)
        RaiseAppError(QStringLiteral("The number %1 cannot be written in SQL for %2.")
                          .arg(name, engineName()));
    return name;
}

QString SqlDialect::realLiteral(double value) const {
    if (std::isfinite(value))
        return shortestReal(value);
    // SQLite reads a literal beyond the range of doubles as an infinity.
    if (mEngine == Engine::SQLite && std::isinf(value))
        return value > 0 ? QStringLiteral("9e999") : QStringLiteral("-9e999");
    // Only PostgreSQL gets as far as the cast. For other engines nonFiniteName raises, which
    // includes a NaN for SQLite.
    return QLatin1Char('\'') + nonFiniteName(value) + QStringLiteral("'::float8");
}

// Checks the form and returns the digits untouched, so no precision is lost through a double. It
// accepts 12, 12., .5 and -3e4; an empty text, 1,5 and 0x10 raise.
QString SqlDialect::decimalLiteral(const QString& digits) const {
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(digits).hasMatch())
        RaiseAppError(QStringLiteral("'%1' is not a number.").arg(digits));
    return digits;
}

// Writes a value without quotes around texts and dates, so the result is not always valid SQL;
// literal adds them. Booleans are 1 or 0 whatever the engine, and an infinity or NaN raises except
// for PostgreSQL.
QString SqlDialect::plainText(const QVariant& value) const {
    switch (valueKind(value)) {
        case ValueKind::Null:
            return QStringLiteral("NULL");
        case ValueKind::Bytes:
            return binaryLiteral(value.toByteArray());
        case ValueKind::Bool:
            return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case ValueKind::Integer:
            return integerText(value);
        case ValueKind::Double: {
            const double d = value.toDouble();
            return std::isfinite(d) ? finiteRealText(value) : nonFiniteName(d);
        }
        case ValueKind::Date:
            return dateText(value.toDate());
        case ValueKind::Time:
            return timeText(value.toTime());
        case ValueKind::DateTime: {
            const QDateTime dt = value.toDateTime();
            return dateText(dt.date()) + QLatin1Char(' ') + timeText(dt.time());
        }
        case ValueKind::Text:
            return isBigUnsigned(value) ? integerText(value) : value.toString();
    }
    return value.toString();
}

// Differs from plainText in two kinds: true becomes TRUE for PostgreSQL, and a double that is not
// finite takes the engine's own literal, such as 9e999 for SQLite, where plainText would raise.
QString SqlDialect::valueText(const QVariant& value) const {
    switch (valueKind(value)) {
        case ValueKind::Bool:
            return booleanLiteral(value.toBool());
        case ValueKind::Double: {
            const double d = value.toDouble();
            return std::isfinite(d) ? finiteRealText(value) : realLiteral(d);
        }
        default:
            return plainText(value);
    }
}

QString SqlDialect::literal(const QVariant& value) const {
    switch (valueKind(value)) {
        case ValueKind::Date:
        case ValueKind::Time:
        case ValueKind::DateTime:
            // The date text passes through stringLiteral for its quotes, as in '2024-03-05
            // 08:05:00'.
            return stringLiteral(plainText(value));
        case ValueKind::Text:
            // A large unsigned number arrives as text but must stay unquoted, or the database
            // would receive a string.
            return isBigUnsigned(value) ? integerText(value) : stringLiteral(value.toString());
        default:
            return valueText(value);
    }
}

}  // namespace db
