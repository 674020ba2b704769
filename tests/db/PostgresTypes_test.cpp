// Decoding PostgreSQL's text output and naming its types in ADO terms.
#include "db/PostgresTypes.h"

#include <gtest/gtest.h>
#include <QTimeZone>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

using namespace db;

namespace {
// Calls a parser with the text and its length, as the parsers take no terminating zero into
// account. Texts with a zero byte inside cannot be passed this way, because strlen would stop
// there.
template <typename F>
auto parse(F f, const char* s) {
    return f(s, int(std::strlen(s)));
}
}  // namespace

TEST(PostgresTypes, MapsTypeOidsToAdoTypes) {
    struct Case {
        unsigned oid;
        // The type modifier from the column's declaration, -1 where there is none.
        int typmod;
        int ado;
        PgValueKind kind;
        // The defined size in bytes or characters, -1 for types without a limit. For varchar and
        // char it is the modifier less 4: 44 gives 40 and 14 gives 10.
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
    EXPECT_EQ(n.precision, 12);
    EXPECT_EQ(n.scale, 3);
}

TEST(PostgresTypes, ParsesNumbersAndBooleans) {
    // The smallest value has no positive counterpart in 64 bits, so reading the digits first and
    // negating afterwards would overflow.
    EXPECT_EQ(parse(pgParseInt, "-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(parse(pgParseInt, "42"), 42);
    // The whole text must be a number; a readable beginning is not enough. EXPECT_FALSE on these
    // results means that there is no value.
    EXPECT_FALSE(parse(pgParseInt, "42x"));
    EXPECT_FALSE(parse(pgParseInt, ""));
    EXPECT_EQ(parse(pgParseFloat, "1.5e-07"), 1.5e-07);
    EXPECT_EQ(parse(pgParseFloat, "-Infinity"), -HUGE_VAL);
    // NaN is not equal to itself, so it cannot be compared with ==.
    EXPECT_TRUE(std::isnan(*parse(pgParseFloat, "NaN")));
    EXPECT_EQ(parse(pgParseBool, "t"), true);
    // This result holds a value, namely false, while the "x" below gives no value. Testing both
    // with EXPECT_FALSE would miss the difference.
    EXPECT_EQ(parse(pgParseBool, "f"), false);
    EXPECT_FALSE(parse(pgParseBool, "x"));
}

TEST(PostgresTypes, ParsesDatesAndTimes) {
    EXPECT_EQ(parse(pgParseDate, "2024-02-29"), QDate(2024, 2, 29));
    // QDate has no year 0 and counts 1 BC as -1, so 44 BC is -44.
    EXPECT_EQ(parse(pgParseDate, "0044-03-15 BC"), QDate(-44, 3, 15));
    // The year may have more than four digits.
    EXPECT_EQ(parse(pgParseDate, "12345-01-02"), QDate(12345, 1, 2));
    EXPECT_FALSE(parse(pgParseDate, "2023-02-29"));
    // PostgreSQL's infinity has no QDate, so it is refused and not turned into some far day.
    EXPECT_FALSE(parse(pgParseDate, "infinity"));
    EXPECT_EQ(parse(pgParseTime, "13:45:07.123456"), QTime(13, 45, 7, 123));
    EXPECT_EQ(parse(pgParseTime, "00:00:00"), QTime(0, 0));
    // PostgreSQL allows 24:00:00 as the end of a day, but QTime ends one millisecond earlier.
    EXPECT_EQ(parse(pgParseTime, "24:00:00"), QTime(23, 59, 59, 999));

    // The length is given by hand: 10 for the date, 1 for the blank and 10 for the time.
    auto ts = pgParseTimestamp("2001-09-09 01:46:40.5", 21, false);
    ASSERT_TRUE(ts);
    EXPECT_EQ(*ts, QDateTime(QDate(2001, 9, 9), QTime(1, 46, 40, 500)));
    // parse() passes two arguments, so the lambda supplies the third.
    auto tz = parse([](const char* s, int n) { return pgParseTimestamp(s, n, true); },
                    "2001-09-09 03:46:40+02");
    ASSERT_TRUE(tz);
    // 03:46:40 two hours east of UTC is 01:46:40 in UTC. The next check makes sure that the offset
    // itself is kept as well.
    EXPECT_EQ(tz->toUTC(), QDateTime(QDate(2001, 9, 9), QTime(1, 46, 40), QTimeZone::utc()));
    EXPECT_EQ(tz->offsetFromUtc(), 7200);
    auto odd = parse([](const char* s, int n) { return pgParseTimestamp(s, n, true); },
                     "1900-01-01 00:00:00+00:19:32");
    ASSERT_TRUE(odd);
    // Offsets can have seconds, as local mean times do: 19 minutes and 32 seconds are 1172
    // seconds.
    EXPECT_EQ(odd->offsetFromUtc(), 19 * 60 + 32);
    // A zone where none is expected is refused, since dropping it silently would change the moment
    // meant.
    EXPECT_FALSE(pgParseTimestamp("2001-09-09 01:46:40+02", 22, false));
}

TEST(PostgresTypes, DecodesByteaWithZeroBytes) {
    auto hex = parse(pgParseBytea, "\\x00ff10");
    ASSERT_TRUE(hex);
    // The length is needed because the first byte is zero and would end the text.
    EXPECT_EQ(*hex, QByteArray("\x00\xff\x10", 3));
    // The prefix alone is a valid empty value and not a failure.
    EXPECT_EQ(*parse(pgParseBytea, "\\x"), QByteArray());
    // Two hex digits make a byte, so an odd number of them is refused.
    EXPECT_FALSE(parse(pgParseBytea, "\\x0"));
    EXPECT_FALSE(parse(pgParseBytea, "\\xzz"));
    // The older escape format: a, the octal \000 for a zero byte, a doubled backslash for one, and
    // b make four bytes.
    auto esc = parse(pgParseBytea, "a\\000\\\\b");
    ASSERT_TRUE(esc);
    EXPECT_EQ(*esc, QByteArray("a\0\\b", 4));
}

TEST(PostgresTypes, FormatsParameterTextsLocaleFree) {
    // The year is filled up to four digits, as the server writes it.
    EXPECT_EQ(pgFormatDate(QDate(7, 1, 2)), "0007-01-02");
    // The minus sign of Qt's year turns into the suffix BC.
    EXPECT_EQ(pgFormatDate(QDate(-44, 3, 15)), "0044-03-15 BC");
    // Milliseconds take three digits, so 10 is .010 and not .10.
    EXPECT_EQ(pgFormatTimestamp(QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9, 10)), false),
              "2020-05-06 07:08:09.010");
    // The offset is written with its seconds even when they are zero, so that odd offsets need no
    // other form.
    EXPECT_EQ(
        pgFormatTimestamp(QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9), QTimeZone(-5 * 3600)), true),
        "2020-05-06 07:08:09.000-05:00:00");
    // The shortest text that reads back as the same double, not the longer digits a double really
    // holds.
    EXPECT_EQ(pgFormatFloat(0.1), "0.1");
    EXPECT_EQ(pgFormatFloat(-HUGE_VAL), "-Infinity");
    EXPECT_EQ(pgFormatFloat(1e300), "1e+300");
}

// The leap years of the two eras differ: 1 BC and 5 BC are leap years, AD 1
// and AD 5 are not. A BC leap day reads and writes as itself.
TEST(PostgresTypes, LeapDaysBeforeChristRoundTrip) {
    struct Case {
        const char* text;
        QDate date;
    };
    // Counted through a year 0, 1 BC is 0 and 5 BC is -4, both divisible by 4.
    const Case cases[] = {
        {"0001-02-29 BC", QDate(-1, 2, 29)},
        {"0005-02-29 BC", QDate(-5, 2, 29)},
        {"4713-11-24 BC", QDate(-4713, 11, 24)},
        {"0001-01-01 BC", QDate(-1, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Asks first whether Qt accepts the day at all, since an invalid QDate would be no measure
        // for the parser.
        ASSERT_TRUE(c.date.isValid());
        EXPECT_EQ(parse(pgParseDate, c.text), c.date);
        EXPECT_EQ(pgFormatDate(c.date), QByteArray(c.text));
    }
    // 2 BC is year -1 counted through 0, so it has no leap day.
    EXPECT_FALSE(parse(pgParseDate, "0002-02-29 BC"));
    // The era stands at the very end, after the time, and still has to change the year at the
    // front.
    auto ts = parse([](const char* s, int n) { return pgParseTimestamp(s, n, false); },
                    "0005-02-29 10:11:12 BC");
    ASSERT_TRUE(ts);
    EXPECT_EQ(*ts, QDateTime(QDate(-5, 2, 29), QTime(10, 11, 12)));
    EXPECT_EQ(pgFormatTimestamp(*ts, false), "0005-02-29 10:11:12.000 BC");
}

// Dates and times go straight into the store's values: days since
// 1970-01-01, milliseconds since midnight, wall-time milliseconds since
// 1970-01-01T00:00. Each text reads as Qt's own calendar counts it.
TEST(PostgresTypes, ReadsDatesStraightIntoStoredValues) {
    constexpr qint64 kEpoch = 2440588;  // Julian day of 1970-01-01
    constexpr qint64 kDay = 86400000;
    struct DateCase {
        const char* text;
        // The expected day, or nothing where the text must be refused.
        std::optional<qint64> days;
    };
    // Days that are hard to count by hand take their number from Qt: its Julian day less kEpoch.
    // The refusals cover months, days and digit counts out of range, text left over at the end and
    // the two infinities.
    const DateCase dates[] = {
        {"1970-01-01", 0},
        {"1969-12-31", -1},
        {"2000-02-29", QDate(2000, 2, 29).toJulianDay() - kEpoch},
        {"1900-02-28", QDate(1900, 2, 28).toJulianDay() - kEpoch},
        {"1900-02-29", std::nullopt},  // not a leap year
        {"2100-02-29", std::nullopt},
        {"0001-01-01", QDate(1, 1, 1).toJulianDay() - kEpoch},
        {"0001-12-31 BC", QDate(-1, 12, 31).toJulianDay() - kEpoch},
        {"0001-02-29 BC", QDate(-1, 2, 29).toJulianDay() - kEpoch},
        {"0097-02-29 BC", QDate(-97, 2, 29).toJulianDay() - kEpoch},  // 97 BC is year -96
        {"0101-02-29 BC", std::nullopt},  // 101 BC is year -100: not a leap year
        {"0100-02-29 BC", std::nullopt},
        {"0401-02-29 BC", QDate(-401, 2, 29).toJulianDay() - kEpoch},  // year -400
        {"4713-01-01 BC", QDate(-4713, 1, 1).toJulianDay() - kEpoch},
        {"5874897-12-31", QDate(5874897, 12, 31).toJulianDay() - kEpoch},
        {"5874898-01-01", std::nullopt},
        {"0000-01-01", std::nullopt},  // no year 0 in either era
        {"0000-01-01 BC", std::nullopt},
        {"2024-00-10", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"2024-04-31", std::nullopt},
        {"2024-04-00", std::nullopt},
        {"024-04-01", std::nullopt},
        {"2024-4-01", std::nullopt},
        {"2024-04-01x", std::nullopt},
        {"2024-04-01 AD", std::nullopt},
        {"infinity", std::nullopt},
        {"-infinity", std::nullopt},
        {"", std::nullopt},
    };
    for (const DateCase& c : dates) {
        SCOPED_TRACE(c.text);
        // Two optionals are equal if both are empty or both hold the same number, so one check
        // serves readings and refusals.
        EXPECT_EQ(parse(pgParseDateDays, c.text), c.days);
    }

    struct TimeCase {
        const char* text;
        std::optional<qint64> ms;
    };
    // 13:45:07 is 49507 seconds, so .1 adds 100 milliseconds and gives 49507100. Digits past the
    // third are cut, which is why 24:00:00.0001 still counts as the end of the day while
    // 24:00:00.001 lies beyond it.
    const TimeCase times[] = {
        {"00:00:00", 0},
        {"23:59:59.999999", kDay - 1},
        {"24:00:00", kDay - 1},  // PostgreSQL's end of the day: the last millisecond
        {"24:00:00.0001", kDay - 1},
        {"24:00:00.001", std::nullopt},
        {"24:00:01", std::nullopt},
        {"13:45:07.1", 49507100},
        {"13:45:07.12", 49507120},
        {"13:45:07.123456", 49507123},  // microseconds cut, not rounded
        {"13:45:07.9999", 49507999},
        {"13:45:07.", 49507000},
        {"13:60:00", std::nullopt},
        {"13:45:60", std::nullopt},
        {"1:45:07", std::nullopt},
        {"13:45:07+02", std::nullopt},
        {"13:45", std::nullopt},
    };
    for (const TimeCase& c : times) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse(pgParseTimeMsecs, c.text), c.ms);
    }

    struct StampCase {
        const char* text;
        bool withZone;
        // The time on the clock, not in UTC. The moment itself is this less 1000 times the offset:
        // 1000007200000 less 7200000 is 1000000000000.
        std::optional<qint64> ms;
        // Seconds east of UTC, negative to the west: -09:30 is -34200.
        int offset;
    };
    // The day that two of the cases share; 10:11:12 adds 36672 seconds to it.
    const qint64 leapDayBc = QDate(-5, 2, 29).toJulianDay() - kEpoch;
    // The zone must be there exactly when withZone is set: a missing one is refused just as an
    // unexpected one is.
    const StampCase stamps[] = {
        {"1970-01-01 00:00:00", false, 0, 0},
        {"1969-12-31 23:59:59.999", false, -1, 0},
        {"2001-09-09 01:46:40.5", false, 1000000000500, 0},
        {"2001-09-09 03:46:40+02", true, 1000007200000, 7200},  // the wall time, not UTC
        {"2001-09-09 03:46:40.123456-09:30", true, 1000007200123, -34200},
        {"1900-01-01 00:00:00+00:19:32", true, (QDate(1900, 1, 1).toJulianDay() - kEpoch) * kDay,
         1172},
        {"1800-01-01 00:00:00-15:56", true, (QDate(1800, 1, 1).toJulianDay() - kEpoch) * kDay,
         -57360},
        {"0005-02-29 10:11:12 BC", false, leapDayBc * kDay + 36672000, 0},
        {"0005-02-29 10:11:12+01 BC", true, leapDayBc * kDay + 36672000, 3600},
        // Never written so by the server; read as the day's last millisecond, as a time is.
        {"2024-02-29 24:00:00", false,
         (QDate(2024, 2, 29).toJulianDay() - kEpoch) * kDay + kDay - 1, 0},
        {"2001-09-09 01:46:40+02", false, std::nullopt, 0},
        {"2001-09-09 01:46:40", true, std::nullopt, 0},
        {"2001-09-09T01:46:40", false, std::nullopt, 0},
        {"2001-09-09 01:46:40+2", true, std::nullopt, 0},
        {"infinity", false, std::nullopt, 0},
        {"-infinity", true, std::nullopt, 0},
    };
    for (const StampCase& c : stamps) {
        SCOPED_TRACE(c.text);
        int offset = 0;
        EXPECT_EQ(pgParseTimestampMsecs(c.text, int(std::strlen(c.text)), c.withZone, &offset),
                  c.ms);
        // For a refused text nothing is asked of the offset.
        if (c.ms) {
            EXPECT_EQ(offset, c.offset);
        }
    }
}

// Every day from 4714 BC to AD 10000, written as the server writes it, reads
// as the day Qt's calendar gives it: the eras, the leap years of both.
TEST(PostgresTypes, EveryDayOfElevenMillenniaReadsAsQtCountsIt) {
    constexpr qint64 kEpoch = 2440588;
    const qint64 first = QDate(-4714, 1, 1).toJulianDay();
    const qint64 last = QDate(10000, 12, 31).toJulianDay();
    int wrong = 0;
    // The longest text here is a timestamp BC with 29 characters and the closing zero.
    char text[48];
    // Counting Julian days passes over no day and needs no calendar rule of its own. The loop ends
    // after five wrong days, as one mistake in the parser could otherwise report millions.
    for (qint64 jd = first; jd <= last && wrong < 5; ++jd) {
        int y = 0, m = 0, d = 0;
        QDate::fromJulianDay(jd).getDate(&y, &m, &d);
        // Qt's years BC are negative, while the text has a positive year and the suffix. n is the
        // length without the closing zero, as the parser wants it.
        const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02d%s", y < 0 ? -y : y, m, d,
                                    y < 0 ? " BC" : "");
        const auto days = pgParseDateDays(text, n);
        // An empty result is unequal to any number, so a refused day counts as wrong too.
        if (days != jd - kEpoch) {
            ++wrong;
            ADD_FAILURE() << text << " read as "
                          << (days ? std::to_string(*days) : std::string("nothing"));
        }
        // There are more than five million days, so timestamps are tried on every seventh only.
        if (jd % 7 != 0)
            continue;
        const int k = std::snprintf(text, sizeof text, "%04d-%02d-%02d 12:34:56.789012%s",
                                    y < 0 ? -y : y, m, d, y < 0 ? " BC" : "");
        const auto ms = pgParseTimestampMsecs(text, k, false);
        // 12:34:56 is 45296 seconds, and .789012 is cut to 789 milliseconds.
        if (ms != (jd - kEpoch) * 86400000 + 45296789) {
            ++wrong;
            ADD_FAILURE() << text;
        }
    }
}

namespace {
// What the standard library reads from the whole text, or nothing.
template <typename T>
std::optional<T> libraryReads(const std::string& s) {
    T v{};
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it cannot use and calls that a success, so the end
    // has to be checked as well: "12 " would otherwise read as 12. A number out of range sets ec.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return std::nullopt;
    return v;
}

// Compares bits because == is wrong at both ends: it holds 0.0 and -0.0 equal, and a NaN different
// from itself. Two refusals count as the same.
bool sameBits(std::optional<double> a, std::optional<double> b) {
    if (!a || !b)
        return !a && !b;
    return std::memcmp(&*a, &*b, sizeof(double)) == 0;
}
}  // namespace

// Integers take a short way for the common texts; every number text
// reads to the very bits the standard library gives it.
TEST(PostgresTypes, NumbersReadAsTheLibraryReadsThem) {
    // Eighteen digits fit 64 bits whatever they are, nineteen may not, so the cases gather around
    // that length and around both limits and the first number past each. Long leading zeros show
    // that the length of a text says little about its value.
    const char* ints[] = {"0",
                          "-0",
                          "7",
                          "-7",
                          "999999999999999999",
                          "-999999999999999999",
                          "1000000000000000000",
                          "9223372036854775807",
                          "-9223372036854775808",
                          "9223372036854775808",
                          "-9223372036854775809",
                          "00000000000000000000001",
                          "+1",
                          "-",
                          "",
                          "1-",
                          "12 ",
                          " 12",
                          "1.0"};
    for (const char* t : ints) {
        SCOPED_TRACE(t);
        // The library sets the rule for odd texts too: it reads "-0" as 0 and refuses "+1".
        EXPECT_EQ(parse(pgParseInt, t), libraryReads<int64_t>(t));
    }
    // 9007199254740993 lies halfway between two doubles and goes to the even one, ...992, but with
    // .5 added it must go up to ...994. A reader that drops the late digits gets this wrong. The
    // others try the ends of the range, signed zeros and texts that are not whole numbers, such as
    // "0x10", where the library stops after the 0.
    const char* floats[] = {"0",
                            "-0",
                            "0.0",
                            "-0.0",
                            "1",
                            "0.1",
                            "-0.1",
                            "124.875",
                            "333333.3333333333",
                            "0.3333333333333333",
                            "1.6666666666666667",
                            "9007199254740992",
                            "9007199254740993",
                            "9007199254740993.5",
                            "0.0000000000000000000001",
                            "0.00000000000000000000001",
                            "123456789012345678901234567890",
                            "1.7976931348623157e+308",
                            "4.9e-324",
                            "1e-07",
                            "1.5e-07",
                            "5.",
                            ".5",
                            "-.5",
                            ".",
                            "-",
                            "",
                            "1.2.3",
                            "1e",
                            "0x10",
                            " 1",
                            "1 "};
    for (const char* t : floats) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(sameBits(parse(pgParseFloat, t), libraryReads<double>(t)));
    }
    // Random doubles and floats as the server writes them (shortest form,
    // which is what it sends by default), and with more digits.
    std::mt19937_64 rng(20);
    int wrong = 0;
    for (int i = 0; i < 300000 && wrong < 5; ++i) {
        double d;
        // Four kinds of numbers take turns, because random bits alone would hardly ever give the
        // plain values found in tables.
        switch (i % 4) {
            case 0: {
                // Any bit pattern may come up, so this covers the whole range of exponents.
                // Patterns for NaN and infinity are passed over below.
                const uint64_t bits = rng();
                std::memcpy(&d, &bits, sizeof d);
                break;
            }
            case 1:
                // Quotients mostly have long fractions. The cast comes before the subtraction,
                // which would wrap around in unsigned numbers, and the 1 keeps the divisor from
                // being zero.
                d = double(int64_t(rng() % 2000000000) - 1000000000) / double(1 + rng() % 100000);
                break;
            case 2:
                // Going through float leaves a value that takes many digits as a double: 0.1
                // becomes 0.10000000149011612.
                d = double(float(double(rng() % 10000000) / 1000.0));
                break;
            default:
                // Amounts with two decimals, up to 999999.99.
                d = double(rng() % 100000000) / 100.0;
                break;
        }
        if (!std::isfinite(d))
            continue;
        char buf[64];
        // Without a format to_chars writes the fewest digits that read back as the same double. It
        // adds no closing zero, so the text is built from the returned end.
        const auto shortest = std::to_chars(buf, buf + sizeof buf, d);
        // The fixed form of a large double has hundreds of digits.
        char fixedBuf[400];
        // The largest double has 309 digits before the point; with a sign, the point and six
        // decimals that makes 317.
        const int fixed = std::snprintf(fixedBuf, sizeof fixedBuf, "%.6f", d);
        ASSERT_GT(fixed, 0);
        // snprintf returns the length it needed, so a value as large as the buffer would mean a
        // cut text.
        ASSERT_LT(size_t(fixed), sizeof fixedBuf);
        for (const std::string& text :
             {std::string(buf, shortest.ptr), std::string(fixedBuf, size_t(fixed))}) {
            // The measure is the library's reading of the same text and not d, because six
            // decimals can lose the value: 1e-300 is written 0.000000.
            if (!sameBits(pgParseFloat(text.data(), int(text.size())),
                          libraryReads<double>(text))) {
                ++wrong;
                ADD_FAILURE() << text;
            }
        }
    }
}
