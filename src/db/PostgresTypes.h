#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstdint>
#include <optional>
#include <vector>

namespace db {

// What a PostgreSQL column's values become on our side.
enum class PgValueKind {
    Boolean,
    Int16,
    Int32,
    Int64,
    Float32,
    Float64,
    Decimal,  // numeric and money: kept as exact decimal text
    Date,
    Time,
    Timestamp,    // without time zone
    TimestampTz,  // with time zone, shown in the session's zone
    Bytes,        // bytea
    Text,         // everything else, in PostgreSQL's text form
};

struct PgTypeInfo {
    PgValueKind kind = PgValueKind::Text;
    int adoType = 0;       // the ADO type number the field reports
    int definedSize = -1;  // characters or bytes; -1 when unbounded
    int precision = 0;     // numeric digits, or timestamp fraction digits
    int scale = 0;
};

// Type of a result column from its type OID and modifier (PQftype, PQfmod).
PgTypeInfo pgTypeInfo(unsigned int oid, int typmod);

// OIDs of the built-in types that pgTypeInfo maps one by one.
const std::vector<unsigned int>& pgKnownTypeOids();

// Parsers of PostgreSQL's text output (DateStyle ISO, bytea_output hex).
std::optional<bool> pgParseBool(const char* s, int len);
std::optional<int64_t> pgParseInt(const char* s, int len);
std::optional<double> pgParseFloat(const char* s, int len);

// Dates and times read straight into the column store's values, with no date
// object per cell: "YYYY-MM-DD[ BC]" to days since 1970-01-01,
// "HH:MM:SS[.ffffff]" to milliseconds since midnight (the digits past the
// milliseconds cut), "YYYY-MM-DD HH:MM:SS[.ffffff][+HH[:MM[:SS]]][ BC]" to
// milliseconds since 1970-01-01T00:00 of the wall time as written; the zone
// (required withZone, refused without) goes to *offsetSeconds.
std::optional<int64_t> pgParseDateDays(const char* s, int len);
std::optional<int64_t> pgParseTimeMsecs(const char* s, int len);
std::optional<int64_t> pgParseTimestampMsecs(const char* s, int len, bool withZone,
                                             int* offsetSeconds = nullptr);
// The same as Qt values; a timestamp's zone becomes its offset from UTC.
std::optional<QDate> pgParseDate(const char* s, int len);
std::optional<QTime> pgParseTime(const char* s, int len);
std::optional<QDateTime> pgParseTimestamp(const char* s, int len, bool withZone);
// "\x" followed by hex digit pairs (also the older escape form).
std::optional<QByteArray> pgParseBytea(const char* s, int len);
// The same into *out, whose memory is used again from one value to the next.
bool pgDecodeBytea(const char* s, int len, QByteArray* out);

// Text forms for parameters, locale-independent.
QByteArray pgFormatDate(const QDate& d);
QByteArray pgFormatTime(const QTime& t);
QByteArray pgFormatTimestamp(const QDateTime& dt, bool withZone);
QByteArray pgFormatFloat(double v);

}  // namespace db
