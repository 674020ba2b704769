/*
 * Turns SQLite column declarations into field types, and ISO date and time texts into day or
 * millisecond counts. A declaration is upper-cased, matched by whole name or contained word, then
 * searched for a size in parentheses. The date-time parser splits its text between the date parser
 * and the time parser and adds up their results. No state is kept, and a refused text leaves the
 * caller's output unwritten.
 */
#include "db/SqliteTypes.h"

#include <QList>

namespace db {

namespace {

// Needs d.type already set, since the type decides where the first number goes: NUMERIC(10,2)
// gives precision 10 and scale 2, VARCHAR(40) gives size 40. Without a parenthesis, or when the
// first part is no integer, d stays as it was.
void sizeArgs(const QByteArray& upper, SqliteDeclared& d) {
    const qsizetype open = upper.indexOf('(');
    if (open < 0)
        return;
    const qsizetype close = upper.indexOf(')', open);
    const QList<QByteArray> parts = upper.mid(open + 1, close - open - 1).split(',');
    bool ok = false;
    const int first = parts.value(0).trimmed().toInt(&ok);
    if (!ok)
        return;
    if (d.type == adNumeric || d.type == adDecimal) {
        d.precision = first;
        d.scale = parts.size() > 1 ? parts[1].trimmed().toInt() : 0;
    } else {
        d.size = first;
    }
}

bool digits(const char* s, int n, int* out) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
    }
    *out = v;
    return true;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
qint64 daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    // Subtracting 399 rounds the division down for negative years: January of year 0 counts as
    // year -1, which gives era -1 and yoe 399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // The year is counted from March, so the leap day comes last and needs no correction.
    // 1970-01-01 becomes year 1969, doy 306 and doe 135080, and the final sum is 0.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<qint64>(era) * 146097 + doe - 719468;
}

bool leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

}  // namespace

SqliteDeclared sqliteDeclaredType(const QByteArray& decl) {
    SqliteDeclared d;
    const QByteArray u = decl.trimmed().toUpper();
    if (u.isEmpty())
        return d;
    const QByteArray base = u.left(u.indexOf('(') < 0 ? u.size() : u.indexOf('(')).trimmed();
    auto has = [&](const char* w) { return u.contains(w); };
    // The order of the tests matters: a contained INT wins over later words, so FLOATING POINT
    // becomes adBigInt. DATE is compared whole because DATETIME contains it.
    if (base == "BOOLEAN" || base == "BOOL" || base == "BIT") {
        d.type = adBoolean;
    } else if (has("INT")) {
        if (base == "SMALLINT" || base == "INT2")
            d.type = adSmallInt;
        else if (base == "TINYINT")
            d.type = adTinyInt;
        else if (base == "INT" || base == "MEDIUMINT" || base == "INT4")
            d.type = adInteger;
        else
            d.type = adBigInt;  // INTEGER and BIGINT: SQLite integers have 64 bits
    } else if (has("CHAR") || has("CLOB") || has("TEXT")) {
        if (has("VARCHAR") || has("VARYING"))
            d.type = adVarWChar;
        else if (has("CHAR") && !has("CLOB") && !has("TEXT"))
            d.type = adWChar;
        else
            d.type = adLongVarWChar;
    } else if (has("BLOB")) {
        d.type = adLongVarBinary;
    } else if (has("REAL") || has("FLOA") || has("DOUB")) {
        d.type = adDouble;
    } else if (base == "DATE") {
        d.type = adDBDate;
    } else if (base == "DATETIME" || base == "TIMESTAMP") {
        d.type = adDBTimeStamp;
    } else if (base == "TIME") {
        d.type = adDBTime;
    } else if (base == "MONEY" || base == "CURRENCY") {
        d.type = adCurrency;
    } else if (base == "NUMERIC" || base == "DECIMAL") {
        d.type = adNumeric;
    }
    sizeArgs(u, d);
    return d;
}

bool parseIsoDate(const char* s, qsizetype len, qint64* days) {
    int y, m, d;
    // The length is tested first so that no character beyond the text is read.
    if (len != 10 || s[4] != '-' || s[7] != '-' || !digits(s, 4, &y) || !digits(s + 5, 2, &m) ||
        !digits(s + 8, 2, &d))
        return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1 || d > kDays[m - 1] + (m == 2 && leap(y) ? 1 : 0))
        return false;
    *days = daysFromCivil(y, m, d);
    return true;
}

bool parseIsoTime(const char* s, qsizetype len, qint64* msecs) {
    int h, mi, se, ms = 0;
    if ((len != 8 && len != 12) || s[2] != ':' || s[5] != ':' || !digits(s, 2, &h) ||
        !digits(s + 3, 2, &mi) || !digits(s + 6, 2, &se))
        return false;
    if (len == 12 && (s[8] != '.' || !digits(s + 9, 3, &ms) || ms == 0))
        return false;
    if (h > 23 || mi > 59 || se > 59)
        return false;
    *msecs = ((h * 60 + mi) * 60 + se) * 1000LL + ms;
    return true;
}

bool parseIsoDateTime(const char* s, qsizetype len, qint64* msecs) {
    qint64 days, t;
    // Only 19 or 23 characters get through, as the time part must have 8 or 12. 1970-01-02
    // 00:00:01 gives 86401000.
    if (len < 19 || s[10] != ' ' || !parseIsoDate(s, 10, &days) ||
        !parseIsoTime(s + 11, len - 11, &t))
        return false;
    *msecs = days * 86400000LL + t;
    return true;
}

}  // namespace db
