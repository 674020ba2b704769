// Decoding PostgreSQL's text output and naming its types in ADO terms.
#include "query/db/PostgresTypes.h"

#include <gtest/gtest.h>
#include <QTimeZone>

#include <cmath>
#include <cstring>

using namespace db;

namespace {
// Gives a parser the text with its length, as the parsers take both. The length stops at the first
// zero byte, so zero bytes in bytea values are written as escapes in the text.
template <typename F>
auto parse(F f, const char* s) {
    return f(s, int(std::strlen(s)));
}
}  // namespace

// A typmod of -1 means the type has no modifier, and a size of -1 means no fixed limit. For the
// two character types with a length, the typmod is that length plus 4: 44 gives 40 and 14 gives
// 10.
TEST(PostgresTypes, MapsTypeOidsToAdoTypes) {
    struct Case {
        unsigned oid;
        int typmod;
        int ado;
        PgValueKind kind;
        int size;
    } cases[] = {
        {16, -1, 11, PgValueKind::Boolean, 2},       {21, -1, 2, PgValueKind::Int16, 2},
        {23, -1, 3, PgValueKind::Int32, 4},          {20, -1, 20, PgValueKind::Int64, 8},
        {700, -1, 4, PgValueKind::Float32, 4},       {701, -1, 5, PgValueKind::Float64, 8},
        {1700, -1, 131, PgValueKind::Decimal, 19},   {790, -1, 6, PgValueKind::Decimal, 8},
        {1082, -1, 133, PgValueKind::Date, 6},       {1083, -1, 134, PgValueKind::Time, 6},
        {1114, -1, 135, PgValueKind::Timestamp, 16}, {1184, -1, 135, PgValueKind::TimestampTz, 16},
        {17, -1, 205, PgValueKind::Bytes, -1},       {25, -1, 203, PgValueKind::Text, -1},
        {1043, 44, 202, PgValueKind::Text, 40},      {1042, 14, 130, PgValueKind::Text, 10},
        {2950, -1, 72, PgValueKind::Text, 16},       {114, -1, 203, PgValueKind::Text, -1},
        {3802, -1, 203, PgValueKind::Text, -1},      {1007, -1, 202, PgValueKind::Text, -1},
    };
    for (const Case& c : cases) {
        const PgTypeInfo t = pgTypeInfo(c.oid, c.typmod);
        EXPECT_EQ(t.adoType, c.ado) << "oid " << c.oid;
        EXPECT_EQ(t.kind, c.kind) << "oid " << c.oid;
        EXPECT_EQ(t.definedSize, c.size) << "oid " << c.oid;
    }
    // numeric(12,3): typmod = ((12 << 16) | 3) + 4
    const PgTypeInfo n = pgTypeInfo(1700, ((12 << 16) | 3) + 4);
    // Taking 4 off the typmod leaves the precision in the upper 16 bits and the scale in the lower
    // 16.
    EXPECT_EQ(n.precision, 12);
    EXPECT_EQ(n.scale, 3);
}

TEST(PostgresTypes, ParsesNumbersAndBooleans) {
    // The smallest value has no positive counterpart in 64 bits, so a parser that reads the digits
    // first and negates afterwards would overflow here.
    EXPECT_EQ(parse(pgParseInt, "-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(parse(pgParseInt, "42"), 42);
    // The whole text must be a number: trailing characters or an empty text give no value, not 42
    // or 0.
    EXPECT_FALSE(parse(pgParseInt, "42x"));
    EXPECT_FALSE(parse(pgParseInt, ""));
    EXPECT_EQ(parse(pgParseFloat, "1.5e-07"), 1.5e-07);
    EXPECT_EQ(parse(pgParseFloat, "-Infinity"), -HUGE_VAL);
    // NaN is not equal even to itself, so it is checked with isnan and not by comparison.
    EXPECT_TRUE(std::isnan(*parse(pgParseFloat, "NaN")));
    EXPECT_EQ(parse(pgParseBool, "t"), true);
    EXPECT_EQ(parse(pgParseBool, "f"), false);
    EXPECT_FALSE(parse(pgParseBool, "x"));
}

TEST(PostgresTypes, ParsesDatesAndTimes) {
    EXPECT_EQ(parse(pgParseDate, "2024-02-29"), QDate(2024, 2, 29));
    // QDate has no year 0 and counts 1 BC as -1, so 44 BC is simply -44.
    EXPECT_EQ(parse(pgParseDate, "0044-03-15 BC"), QDate(-44, 3, 15));
    EXPECT_EQ(parse(pgParseDate, "12345-01-02"), QDate(12345, 1, 2));
    EXPECT_FALSE(parse(pgParseDate, "2023-02-29"));
    // A date QDate cannot express gives no value, the same answer as for a day that does not
    // exist.
    EXPECT_FALSE(parse(pgParseDate, "infinity"));
    // QTime holds milliseconds, so the last three digits of the microseconds are dropped.
    EXPECT_EQ(parse(pgParseTime, "13:45:07.123456"), QTime(13, 45, 7, 123));
    EXPECT_EQ(parse(pgParseTime, "00:00:00"), QTime(0, 0));
    // PostgreSQL allows 24:00:00 as the end of a day but QTime does not, so it becomes the last
    // millisecond before midnight and not 00:00, which would sort first.
    EXPECT_EQ(parse(pgParseTime, "24:00:00"), QTime(23, 59, 59, 999));

    auto ts = pgParseTimestamp("2001-09-09 01:46:40.5", 21, false);
    ASSERT_TRUE(ts);
    EXPECT_EQ(*ts, QDateTime(QDate(2001, 9, 9), QTime(1, 46, 40, 500)));
    // The lambda fixes the third argument, which tells whether a zone is expected, because parse
    // passes only text and length.
    auto tz = parse([](const char* s, int n) { return pgParseTimestamp(s, n, true); },
                    "2001-09-09 03:46:40+02");
    ASSERT_TRUE(tz);
    // 03:46:40 at two hours ahead is 01:46:40 UTC. The value also keeps its offset, 7200 seconds,
    // instead of being turned into UTC on reading.
    EXPECT_EQ(tz->toUTC(), QDateTime(QDate(2001, 9, 9), QTime(1, 46, 40), QTimeZone::utc()));
    EXPECT_EQ(tz->offsetFromUtc(), 7200);
    auto odd = parse([](const char* s, int n) { return pgParseTimestamp(s, n, true); },
                     "1900-01-01 00:00:00+00:19:32");
    ASSERT_TRUE(odd);
    // Offsets may carry seconds: 19 minutes 32 seconds is 1172, which rounding to minutes would
    // lose.
    EXPECT_EQ(odd->offsetFromUtc(), 19 * 60 + 32);
    // A zone in a text read as having none is refused, not ignored.
    EXPECT_FALSE(pgParseTimestamp("2001-09-09 01:46:40+02", 22, false));
}

TEST(PostgresTypes, DecodesByteaWithZeroBytes) {
    auto hex = parse(pgParseBytea, "\\x00ff10");
    ASSERT_TRUE(hex);
    EXPECT_EQ(*hex, QByteArray("\x00\xff\x10", 3));
    EXPECT_EQ(*parse(pgParseBytea, "\\x"), QByteArray());
    // Two hex digits make a byte, so an odd digit left over gives no value, while the bare prefix
    // above is a valid empty one.
    EXPECT_FALSE(parse(pgParseBytea, "\\x0"));
    EXPECT_FALSE(parse(pgParseBytea, "\\xzz"));
    // Without the \x prefix the older escape form is read: the text a\000\\b holds a, an octal
    // zero byte, one backslash and b, so 4 bytes.
    auto esc = parse(pgParseBytea, "a\\000\\\\b");
    ASSERT_TRUE(esc);
    EXPECT_EQ(*esc, QByteArray("a\0\\b", 4));
}

// Years are padded to four digits, BC is a suffix instead of a minus sign, and the decimal sign is
// a point.
TEST(PostgresTypes, FormatsParameterTextsLocaleFree) {
    EXPECT_EQ(pgFormatDate(QDate(7, 1, 2)), "0007-01-02");
    EXPECT_EQ(pgFormatDate(QDate(-44, 3, 15)), "0044-03-15 BC");
    EXPECT_EQ(pgFormatTimestamp(QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9, 10)), false),
              "2020-05-06 07:08:09.010");
    // The offset is written with its seconds, so one such as +00:19:32 can be written without
    // loss.
    EXPECT_EQ(
        pgFormatTimestamp(QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9), QTimeZone(-5 * 3600)), true),
        "2020-05-06 07:08:09.000-05:00:00");
    EXPECT_EQ(pgFormatFloat(0.1), "0.1");
    EXPECT_EQ(pgFormatFloat(-HUGE_VAL), "-Infinity");
    EXPECT_EQ(pgFormatFloat(1e300), "1e+300");
}

// The leap years of the two eras differ: 1 BC and 5 BC are leap years, AD 1
// and AD 5 are not. A BC leap day reads and writes as itself.
TEST(PostgresTypes, LeapDaysBeforeChristRoundTrip) {
    // Each pair is used in both directions, so the text must be exactly what the formatter writes.
    struct Case {
        const char* text;
        QDate date;
    };
    const Case cases[] = {
        {"0001-02-29 BC", QDate(-1, 2, 29)},
        {"0005-02-29 BC", QDate(-5, 2, 29)},
        {"4713-11-24 BC", QDate(-4713, 11, 24)},
        {"0001-01-01 BC", QDate(-1, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Checks first that QDate itself accepts the day, so that a later mismatch points to the
        // parser or the formatter.
        ASSERT_TRUE(c.date.isValid());
        EXPECT_EQ(parse(pgParseDate, c.text), c.date);
        EXPECT_EQ(pgFormatDate(c.date), QByteArray(c.text));
    }
    // Counted with a year 0, n BC is year 1 - n: 1 BC is 0 and 5 BC is -4, both divisible by 4,
    // but 2 BC is -1 and has no leap day.
    EXPECT_FALSE(parse(pgParseDate, "0002-02-29 BC"));
    // In a timestamp the era follows the time, not the date, so the parser must find it at the end
    // before it can judge whether 29 February exists.
    auto ts = parse([](const char* s, int n) { return pgParseTimestamp(s, n, false); },
                    "0005-02-29 10:11:12 BC");
    ASSERT_TRUE(ts);
    EXPECT_EQ(*ts, QDateTime(QDate(-5, 2, 29), QTime(10, 11, 12)));
    EXPECT_EQ(pgFormatTimestamp(*ts, false), "0005-02-29 10:11:12.000 BC");
}
