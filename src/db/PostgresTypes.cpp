/*
 * Maps PostgreSQL types to value kinds and ADO numbers, and converts values from and to
 * PostgreSQL's text form. The parsers take a pointer and a length, need no terminating zero, and
 * report text they cannot read through an empty optional or false. Dates and times are first read
 * into plain day and millisecond counts by the helpers in the unnamed namespace; the Qt variants
 * build their objects from those counts. The formatters write parameter text that follows the same
 * layouts.
 */
#include "db/PostgresTypes.h"

#include <QTimeZone>

#include <charconv>
#include <cmath>
#include <cstring>

namespace db {

namespace {

// Built-in type OIDs (pg_type.dat); stable across server versions.
enum : unsigned int {
    kBool = 16,
    kBytea = 17,
    kChar = 18,
    kName = 19,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kOid = 26,
    kXid = 28,
    kCid = 29,
    kJson = 114,
    kXml = 142,
    kFloat4 = 700,
    kFloat8 = 701,
    kMoney = 790,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kTime = 1083,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kInterval = 1186,
    kTimeTz = 1266,
    kBit = 1560,
    kVarbit = 1562,
    kNumeric = 1700,
    kUuid = 2950,
    kJsonb = 3802,
};

// ADO DataTypeEnum values.
enum : int {
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adBoolean = 11,
    adBigInt = 20,
    adGUID = 72,
    adNumeric = 131,
    adDBDate = 133,
    adDBTime = 134,
    adDBTimeStamp = 135,
    adWChar = 130,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adLongVarBinary = 205,
};

constexpr int kVarHeader = 4;  // VARHDRSZ: typmods of char types include it

// Reads exactly count digits and writes *out only on success. The bounds check comes first, so
// callers may ask for a position past the end and get false.
bool digitsAt(const char* s, int len, int pos, int count, int* out) {
    if (pos + count > len)
        return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const char c = s[pos + i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *out = v;
    return true;
}

constexpr int64_t kMsPerDay = 86400000;
constexpr int64_t kEpochJulianDay = 2440588;  // 1970-01-01

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar, the
// year counted astronomically (1 BC is year 0, 2 BC year -1).
constexpr int64_t daysFromCivil(int64_t y, int m, int d) {
    // Counting years from March puts the leap day at the end of the year, so month lengths before
    // it never shift.
    y -= m <= 2;
    // Rounds down for negative years too: year -1 gives era -1 and year 399 of that era, where
    // plain division would give era 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 is the number of days before the month: April
    // gives 155 / 5 = 31.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. 1970-01-01 has y = 1969, era 4 and doe 135080, so
    // 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

constexpr bool isLeapYear(int64_t astronomicalYear) {
    const int64_t y = astronomicalYear;
    return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

// The month must be 1 to 12, since it indexes the array; parseDatePart checks that before it
// calls.
constexpr int daysInMonth(int64_t astronomicalYear, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(astronomicalYear) ? 29 : days[month - 1];
}

// Parses "YYYY-MM-DD" (the year may have more digits) at the start of s into
// days since 1970-01-01; *used gets the characters taken. The caller strips a
// " BC" suffix and says so in bc. PostgreSQL has no year 0: its year 1 BC
// comes right before AD 1 and, like 5 BC, 9 BC..., is a leap year.
std::optional<int64_t> parseDatePart(const char* s, int len, int* used, bool bc) {
    int pos = 0, year = 0;
    while (pos < len && s[pos] >= '0' && s[pos] <= '9') {
        year = year * 10 + (s[pos] - '0');
        // Tested after every digit, so a long run of digits is refused before year can overflow.
        if (year > 5874897)
            return std::nullopt;
        ++pos;
    }
    // "infinity" and "-infinity" stop here as well, because they start with no digit.
    if (pos < 4 || pos >= len || s[pos] != '-')
        return std::nullopt;
    int month = 0, day = 0;
    if (!digitsAt(s, len, pos + 1, 2, &month) || pos + 3 >= len || s[pos + 3] != '-' ||
        !digitsAt(s, len, pos + 4, 2, &day))
        return std::nullopt;
    *used = pos + 6;
    if (year == 0 || month < 1 || month > 12)
        return std::nullopt;
    // 1 BC becomes 0 and 5 BC becomes -4, so the leap year rule and daysFromCivil work without a
    // special case for the missing year 0.
    const int64_t astronomical = bc ? 1 - int64_t(year) : int64_t(year);
    if (day < 1 || day > daysInMonth(astronomical, month))
        return std::nullopt;
    return daysFromCivil(astronomical, month, day);
}

bool endsWithBc(const char* s, int len) {
    return len >= 3 && std::memcmp(s + len - 3, " BC", 3) == 0;
}

// "HH:MM:SS[.ffffff]" at the start of s into milliseconds since midnight
// (digits past the milliseconds are cut); *used gets the characters taken.
std::optional<int64_t> parseTimePart(const char* s, int len, int* used) {
    int h = 0, m = 0, sec = 0;
    // The length test stands before the separators are read, so s[2] and s[5] are within the text.
    if (!digitsAt(s, len, 0, 2, &h) || len < 8 || s[2] != ':' || !digitsAt(s, len, 3, 2, &m) ||
        s[5] != ':' || !digitsAt(s, len, 6, 2, &sec))
        return std::nullopt;
    int pos = 8, ms = 0;
    if (pos < len && s[pos] == '.') {
        ++pos;
        int digits = 0, frac = 0;
        while (pos < len && s[pos] >= '0' && s[pos] <= '9') {
            // Later digits are consumed but not added, which cuts instead of rounding and keeps
            // frac below 1000.
            if (digits < 3)
                frac = frac * 10 + (s[pos] - '0');
            ++digits;
            ++pos;
        }
        // Pads a short fraction to milliseconds: ".5" gives 5, then 50, then 500.
        for (int i = digits; i < 3; ++i)
            frac *= 10;
        ms = frac;
    }
    *used = pos;
    if (h == 24 && m == 0 && sec == 0 && ms == 0)
        return kMsPerDay - 1;  // "24:00:00" is a time of day in PostgreSQL: the last millisecond
    if (h > 23 || m > 59 || sec > 59)
        return std::nullopt;
    return ((int64_t(h) * 60 + m) * 60 + sec) * 1000 + ms;
}

// "+HH[:MM[:SS]]" or "-HH..." to seconds east of UTC.
std::optional<int> parseZone(const char* s, int len) {
    if (len < 3 || (s[0] != '+' && s[0] != '-'))
        return std::nullopt;
    int h = 0, m = 0, sec = 0;
    if (!digitsAt(s, len, 1, 2, &h))
        return std::nullopt;
    int pos = 3;
    if (pos < len && s[pos] == ':') {
        if (!digitsAt(s, len, pos + 1, 2, &m))
            return std::nullopt;
        pos += 3;
        if (pos < len && s[pos] == ':') {
            if (!digitsAt(s, len, pos + 1, 2, &sec))
                return std::nullopt;
            pos += 3;
        }
    }
    if (pos != len)
        return std::nullopt;
    const int off = h * 3600 + m * 60 + sec;
    return s[0] == '-' ? -off : off;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

// The initializers give kind, ADO type, defined size, precision and scale in that order; fields
// left out keep their defaults. A typmod of -1 means that the column declares no modifier.
PgTypeInfo pgTypeInfo(unsigned int oid, int typmod) {
    PgTypeInfo t;
    switch (oid) {
        case kBool:
            t = {PgValueKind::Boolean, adBoolean, 2};
            break;
        case kInt2:
            t = {PgValueKind::Int16, adSmallInt, 2, 5};
            break;
        case kInt4:
            t = {PgValueKind::Int32, adInteger, 4, 10};
            break;
        case kInt8:
            t = {PgValueKind::Int64, adBigInt, 8, 19};
            break;
        // These are unsigned 32-bit numbers up to 4294967295, ten digits, too large for Int32.
        case kOid:
        case kXid:
        case kCid:
            t = {PgValueKind::Int64, adBigInt, 8, 10};
            break;
        case kFloat4:
            t = {PgValueKind::Float32, adSingle, 4, 7};
            break;
        case kFloat8:
            t = {PgValueKind::Float64, adDouble, 8, 15};
            break;
        case kNumeric:
            t = {PgValueKind::Decimal, adNumeric, 19};
            if (typmod >= kVarHeader) {
                // numeric(10,2) arrives as 655366; less the header it is 655362, whose upper half
                // is 10 and whose low 11 bits are 2.
                const int m = typmod - kVarHeader;
                t.precision = (m >> 16) & 0xffff;
                t.scale = m & 0x7ff;
            } else {
                t.precision = 0;  // unconstrained
            }
            break;
        case kMoney:
            t = {PgValueKind::Decimal, adCurrency, 8, 19, 2};
            break;
        case kDate:
            t = {PgValueKind::Date, adDBDate, 6};
            break;
        case kTime:
            t = {PgValueKind::Time, adDBTime, 6};
            break;
        case kTimestamp:
            // For timestamps the modifier is the number of fraction digits itself, with no header
            // to subtract; without one, the type keeps six.
            t = {PgValueKind::Timestamp, adDBTimeStamp, 16, typmod >= 0 ? typmod : 6};
            break;
        case kTimestampTz:
            t = {PgValueKind::TimestampTz, adDBTimeStamp, 16, typmod >= 0 ? typmod : 6};
            break;
        case kBytea:
            t = {PgValueKind::Bytes, adLongVarBinary, -1};
            break;
        case kBpchar:
            // char(10) arrives as 14 and reports 10; a char type without a length reports -1,
            // unbounded.
            t = {PgValueKind::Text, adWChar, typmod >= kVarHeader ? typmod - kVarHeader : -1};
            break;
        case kVarchar:
            t = {PgValueKind::Text, adVarWChar, typmod >= kVarHeader ? typmod - kVarHeader : -1};
            break;
        case kChar:
            t = {PgValueKind::Text, adWChar, 1};
            break;
        case kName:
            t = {PgValueKind::Text, adVarWChar, 63};
            break;
        case kUuid:
            // The value stays text, while the size is the 16 bytes of the binary GUID.
            t = {PgValueKind::Text, adGUID, 16};
            break;
        case kText:
        case kJson:
        case kJsonb:
        case kXml:
            t = {PgValueKind::Text, adLongVarWChar, -1};
            break;
        // These share the fallback and are left out of pgKnownTypeOids; the ELSE branch of the
        // column list gives them the same ADO number.
        case kInterval:
        case kTimeTz:
        case kBit:
        case kVarbit:
        default:
            // Arrays, ranges, geometric, network, enum and user types: their text form.
            t = {PgValueKind::Text, adVarWChar, -1};
            break;
    }
    return t;
}

// Must be kept in step with the switch above: a type mapped there but not listed here would get
// the fallback number in the column list. The vector is built once, on first use, and the
// reference stays valid afterwards.
const std::vector<unsigned int>& pgKnownTypeOids() {
    static const std::vector<unsigned int> oids{
        kBool, kBytea, kChar,      kName,        kInt8,    kInt2,   kInt4,  kText,   kOid,
        kXid,  kCid,   kJson,      kXml,         kFloat4,  kFloat8, kMoney, kBpchar, kVarchar,
        kDate, kTime,  kTimestamp, kTimestampTz, kNumeric, kUuid,   kJsonb};
    return oids;
}

std::optional<bool> pgParseBool(const char* s, int len) {
    if (len == 1 && s[0] == 't')
        return true;
    if (len == 1 && s[0] == 'f')
        return false;
    return std::nullopt;
}

std::optional<int64_t> pgParseInt(const char* s, int len) {
    // Up to 18 digits cannot overflow: the common case needs no checks.
    const bool negative = len > 0 && s[0] == '-';
    const int first = negative ? 1 : 0;
    if (len - first > 0 && len - first <= 18) {
        int64_t v = 0;
        for (int i = first; i < len; ++i) {
            // A character below '0' wraps to a huge unsigned value, so the one comparison rejects
            // both sides of the digit range.
            const unsigned digit = unsigned(s[i]) - '0';
            if (digit > 9)
                return std::nullopt;
            v = v * 10 + digit;
        }
        return negative ? -v : v;
    }
    // Reached with 19 or more characters after the sign, or with none. from_chars reports overflow
    // and a missing digit, so "9223372036854775808", "-" and empty text all fail.
    int64_t v = 0;
    const auto r = std::from_chars(s, s + len, v);
    if (r.ec != std::errc() || r.ptr != s + len)
        return std::nullopt;
    return v;
}

std::optional<double> pgParseFloat(const char* s, int len) {
    // from_chars takes "inf"/"nan" but not PostgreSQL's spelling of them.
    if (len == 8 && std::memcmp(s, "Infinity", 8) == 0)
        return HUGE_VAL;
    if (len == 9 && std::memcmp(s, "-Infinity", 9) == 0)
        return -HUGE_VAL;
    if (len == 3 && std::memcmp(s, "NaN", 3) == 0)
        return std::nan("");
    double v = 0;
    const auto r = std::from_chars(s, s + len, v);
    // The pointer test refuses trailing characters, which from_chars alone would leave unread and
    // still report success.
    if (r.ec != std::errc() || r.ptr != s + len)
        return std::nullopt;
    return v;
}

std::optional<int64_t> pgParseDateDays(const char* s, int len) {
    const bool bc = endsWithBc(s, len);
    if (bc)
        len -= 3;
    int used = 0;
    auto d = parseDatePart(s, len, &used, bc);
    // Anything left after the date, such as a time, makes the value invalid.
    if (!d || used != len)
        return std::nullopt;
    return d;
}

std::optional<int64_t> pgParseTimeMsecs(const char* s, int len) {
    int used = 0;
    auto t = parseTimePart(s, len, &used);
    if (!t || used != len)
        return std::nullopt;
    return t;
}

std::optional<int64_t> pgParseTimestampMsecs(const char* s, int len, bool withZone,
                                             int* offsetSeconds) {
    // The suffix stands at the very end, after time and zone, but belongs to the year. It is cut
    // first and handed to parseDatePart as a flag.
    const bool bc = endsWithBc(s, len);
    if (bc)
        len -= 3;
    int used = 0;
    auto d = parseDatePart(s, len, &used, bc);
    if (!d || used >= len || s[used] != ' ')
        return std::nullopt;
    const int tpos = used + 1;
    auto t = parseTimePart(s + tpos, len - tpos, &used);
    if (!t)
        return std::nullopt;
    // parseTimePart counted used from tpos, not from the start of s.
    const int zpos = tpos + used;
    if (!withZone) {
        if (zpos != len)
            return std::nullopt;
    } else {
        auto off = parseZone(s + zpos, len - zpos);
        if (!off)
            return std::nullopt;
        if (offsetSeconds)
            *offsetSeconds = *off;
    }
    // The offset is not applied: "1970-01-02 00:00:01+02" gives 86401000 with an offset of 7200.
    // Times before 1970 are negative: "1969-12-31 23:00:00" gives -86400000 + 82800000 = -3600000.
    return *d * kMsPerDay + *t;
}

std::optional<QDate> pgParseDate(const char* s, int len) {
    if (auto days = pgParseDateDays(s, len))
        return QDate::fromJulianDay(*days + kEpochJulianDay);
    return std::nullopt;
}

std::optional<QTime> pgParseTime(const char* s, int len) {
    if (auto ms = pgParseTimeMsecs(s, len))
        return QTime::fromMSecsSinceStartOfDay(int(*ms));
    return std::nullopt;
}

std::optional<QDateTime> pgParseTimestamp(const char* s, int len, bool withZone) {
    int offset = 0;
    auto ms = pgParseTimestampMsecs(s, len, withZone, &offset);
    if (!ms)
        return std::nullopt;
    // Rounds down, so the time of day never gets negative. For -3600000, (-3600000 - 86399999) /
    // 86400000 is -1, which leaves 82800000 ms, or 23:00 on 1969-12-31; plain division would give
    // day 0.
    const int64_t day = (*ms >= 0 ? *ms : *ms - (kMsPerDay - 1)) / kMsPerDay;
    const QDate date = QDate::fromJulianDay(day + kEpochJulianDay);
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(*ms - day * kMsPerDay));
    // Without a zone the result is in Qt's local time; with one, it keeps the wall time and
    // carries the fixed offset.
    if (!withZone)
        return QDateTime(date, time);
    return QDateTime(date, time, QTimeZone(offset));
}

// On false, *out may hold part of a value, so callers must not use it.
bool pgDecodeBytea(const char* s, int len, QByteArray* out) {
    if (len >= 2 && s[0] == '\\' && s[1] == 'x') {
        // Each byte takes two hex digits; the check also keeps s[i + 1] within the text in the
        // loop below.
        if ((len - 2) % 2 != 0)
            return false;
        out->resize((len - 2) / 2);
        char* o = out->data();
        for (int i = 2; i < len; i += 2) {
            const int hi = hexValue(s[i]), lo = hexValue(s[i + 1]);
            if (hi < 0 || lo < 0)
                return false;
            *o++ = char(hi << 4 | lo);
        }
        return true;
    }
    // Escape form: "\\" is a backslash, "\ooo" an octal byte.
    out->resize(0);
    // No escape is shorter than the byte it stands for, so len is enough and appending does not
    // reallocate.
    out->reserve(len);
    for (int i = 0; i < len; ++i) {
        if (s[i] != '\\') {
            out->append(s[i]);
        } else if (i + 1 < len && s[i + 1] == '\\') {
            out->append('\\');
            ++i;
        } else if (i + 3 < len && s[i + 1] >= '0' && s[i + 1] <= '3') {
            // "\101" gives 64 + 0 + 1 = 65. A first digit of at most 3 keeps the value within a
            // byte: "\377" is 255.
            out->append(char((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0')));
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

std::optional<QByteArray> pgParseBytea(const char* s, int len) {
    QByteArray out;
    if (!pgDecodeBytea(s, len, &out))
        return std::nullopt;
    return out;
}

QByteArray pgFormatDate(const QDate& d) {
    // Written field by field: the same month and day in the other era may not
    // exist (29 February of 5 BC, a leap year, has no twin in AD 5).
    const bool bc = d.year() < 0;
    // Qt also has no year 0 and counts 5 BC as -5, so its 29 February is written "0005-02-29 BC".
    // Padding only fills up to four digits; longer years stay whole.
    return QByteArray::number(bc ? -d.year() : d.year()).rightJustified(4, '0') + '-' +
           QByteArray::number(d.month()).rightJustified(2, '0') + '-' +
           QByteArray::number(d.day()).rightJustified(2, '0') + (bc ? " BC" : "");
}

QByteArray pgFormatTime(const QTime& t) {
    return t.toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
}

QByteArray pgFormatTimestamp(const QDateTime& dt, bool withZone) {
    QByteArray out = pgFormatDate(dt.date());
    // The era has to follow the time and zone, where pgParseTimestampMsecs looks for it too, so it
    // is taken off the date here and put back last.
    const bool bc = out.endsWith(" BC");
    if (bc)
        out.chop(3);
    out += ' ' + pgFormatTime(dt.time());
    if (withZone) {
        const int off = dt.offsetFromUtc();
        // The fields are split from the magnitude, so that only the leading sign is written:
        // -12600 becomes "-03:30:00".
        const int a = off < 0 ? -off : off;
        out += (off < 0 ? '-' : '+') + QByteArray::number(a / 3600).rightJustified(2, '0') + ':' +
               QByteArray::number(a / 60 % 60).rightJustified(2, '0') + ':' +
               QByteArray::number(a % 60).rightJustified(2, '0');
    }
    if (bc)
        out += " BC";
    return out;
}

QByteArray pgFormatFloat(double v) {
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // to_chars ignores the locale and writes the shortest text that reads back as the same double,
    // which fits easily in 64 characters. It adds no terminating zero, so the length comes from
    // r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QByteArray(buf, int(r.ptr - buf));
}

}  // namespace db
