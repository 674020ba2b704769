/*
 * Appends values to a growing byte buffer as UTF-8. The number and date functions take plain
 * integers and doubles, and build on each other: a date-time is split into a day count and the
 * milliseconds of that day, which go on to the date and time functions. The escaping functions
 * walk a text byte by byte, which is sound for UTF-8 because every byte of a character beyond
 * ASCII is 128 or more and so never equals a quote, separator or control character. Such bytes
 * pass through unchanged.
 */
#include "records/ConvertCellText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ConvertText {

namespace {

constexpr qint64 kMsecsPerDay = 86400000;
const char kHexDigits[] = "0123456789ABCDEF";

// Division rounded down, where C++ rounds towards zero: -1 / 86400000 is 0 there and -1 here, so a
// moment just before the epoch falls on the day before it.
qint64 floorDiv(qint64 a, qint64 b) {
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Pads with zeros to at least the width; longer numbers are written whole. The value must not be
// negative, as the sign would count as a digit and land behind the zeros.
void appendDigits(ConvertBuffer& out, qint64 v, int width) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    for (qsizetype n = r.ptr - buf; n < width; ++n)
        out.append('0');
    out.append(buf, r.ptr - buf);
}

// The civil date of a day count (proleptic Gregorian calendar).
void civilFromDays(qint64 z, qint64& y, unsigned& m, unsigned& d) {
    // Counts from 1 March of year 0, so that a leap day is the last day of its year. Day 0 becomes
    // 719468, which is era 4 (of 146097 days, 400 years), year 369 of it and day 306 of that year:
    // month index 10, the first, hence January. January and February belong to the next civil
    // year, so 1969 becomes 1970.
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<qint64>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2)
        ++y;
}

// "&", "<" and ">" as HTML entities; false, with nothing written, for any
// other character.
bool appendMarkupEntity(char c, ConvertBuffer& out) {
    switch (c) {
        case '&':
            out.append("&amp;");
            return true;
        case '<':
            out.append("&lt;");
            return true;
        case '>':
            out.append("&gt;");
            return true;
        default:
            return false;
    }
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace

void ConvertBuffer::reserve(qsizetype n) {
    if (n > capacity())
        grow(n - (capacity() - size()));
}

void ConvertBuffer::grow(qsizetype n) {
    // The length is read before the resize, since it is the distance of mPos from the old storage;
    // both pointers are then set anew because the bytes may have moved.
    const qsizetype used = size();
    // Growing by half keeps many small appends from copying the text each time: a full buffer of
    // 1000 bytes asked for one more becomes 1756.
    const qsizetype wanted = std::max(used + n, capacity() + capacity() / 2 + 256);
    mBytes.resize(wanted);  // the new bytes are not initialised
    mPos = mBytes.data() + used;
    mEnd = mBytes.data() + mBytes.size();
}

QByteArray ConvertBuffer::take() {
    mBytes.resize(size());
    // Spare room is given back only when it exceeds half the text plus 4096 bytes, as squeezing
    // copies the text: 10000 bytes may keep a capacity of 19096.
    if (mBytes.capacity() > mBytes.size() + mBytes.size() / 2 + 4096)
        mBytes.squeeze();
    QByteArray out = std::move(mBytes);
    mBytes = QByteArray();
    // With both pointers null, size() is 0 and the next append finds no room and grows a new
    // buffer.
    mPos = mEnd = nullptr;
    return out;
}

void appendInt(ConvertBuffer& out, qint64 v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr - buf);
}

void appendReal(ConvertBuffer& out, double v) {
    if (std::isnan(v)) {
        out.append("NaN");
        return;
    }
    if (std::isinf(v)) {
        out.append(v > 0 ? "Infinity" : "-Infinity");
        return;
    }
    // Plain digits for every magnitude a user would write that way.
    const double magnitude = std::fabs(v);
    // Zero is named apart because it lies below the lower limit. 1e-7 is written 0.0000001, while
    // 1e21 is written 1e+21; the limits also keep the fixed form well within buf.
    const auto format = magnitude == 0 || (magnitude >= 1e-7 && magnitude < 1e21)
                            ? std::chars_format::fixed
                            : std::chars_format::scientific;
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, format);
    out.append(buf, r.ptr - buf);
}

void appendDate(ConvertBuffer& out, qint64 daysSinceEpoch) {
    qint64 y;
    unsigned m, d;
    civilFromDays(daysSinceEpoch, y, m, d);
    // The sign goes out first so that the padding follows it: year -5 is -0005.
    if (y < 0) {
        out.append('-');
        y = -y;
    }
    appendDigits(out, y, 4);
    out.append('-');
    appendDigits(out, m, 2);
    out.append('-');
    appendDigits(out, d, 2);
}

// Expects a count from 0 up to a day's length: 3723004 gives 01:02:03.004.
void appendTime(ConvertBuffer& out, qint64 msecsOfDay) {
    const qint64 ms = msecsOfDay % 1000;
    const qint64 s = msecsOfDay / 1000;
    appendDigits(out, s / 3600, 2);
    out.append(':');
    appendDigits(out, s / 60 % 60, 2);
    out.append(':');
    appendDigits(out, s % 60, 2);
    if (ms != 0) {
        out.append('.');
        appendDigits(out, ms, 3);
    }
}

void appendDateTime(ConvertBuffer& out, qint64 msecsSinceEpoch, char separator) {
    // Rounding down keeps the remainder for appendTime from 0 to 86399999: -1 is day -1 and
    // 86399999, so 1969-12-31 23:59:59.999.
    const qint64 day = floorDiv(msecsSinceEpoch, kMsecsPerDay);
    appendDate(out, day);
    out.append(separator);
    appendTime(out, msecsSinceEpoch - day * kMsecsPerDay);
}

void appendLatin1(ConvertBuffer& out, QByteArrayView bytes) {
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out.append(ch);
        } else {
            // Latin-1 codes equal the Unicode ones, so two bytes are enough: 0xE9 becomes 0xC3
            // 0xA9.
            out.append(static_cast<char>(0xC0 | (b >> 6)));
            out.append(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
}

void appendHex(ConvertBuffer& out, QByteArrayView bytes) {
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out.append(kHexDigits[b >> 4]);
        out.append(kHexDigits[b & 15]);
    }
}

void appendBase64(ConvertBuffer& out, QByteArrayView bytes) {
    out.append(bytes.toByteArray().toBase64());
}

bool needsCsvQuotes(QByteArrayView text, char separator) {
    for (char c : text) {
        if (c == separator || c == '"' || c == '\r' || c == '\n')
            return true;
    }
    return false;
}

void appendCsvQuoted(QByteArrayView text, ConvertBuffer& out) {
    out.append('"');
    appendDoubled(text, '"', out);
    out.append('"');
}

void appendDoubled(QByteArrayView text, char quote, ConvertBuffer& out) {
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == quote) {
            // Copies the run up to and including the quote, then the quote once more; the next run
            // starts behind it.
            out.append(text.data() + from, i + 1 - from);
            out.append(quote);
            from = i + 1;
        }
    }
    out.append(text.data() + from, text.size() - from);
}

void appendCEscaped(QByteArrayView text, ConvertBuffer& out) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Where char is signed, bytes from 128 up are negative and would pass for control
        // characters in the test below 32.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\') {
            out.append("\\\\");
        } else if (c == '"') {
            out.append("\\\"");
        } else if (c == '\t') {
            out.append("\\t");
        } else if (c == '\n') {
            out.append("\\n");
        } else if (c == '\r') {
            out.append("\\r");
        } else if (u < 32) {
            out.append("\\x");
            out.append(kHexDigits[u >> 4]);
            out.append(kHexDigits[u & 15]);
            // A C compiler reads every hexadecimal digit after \x as part of
            // the escape: end the literal so that the next one stays a character.
            if (i + 1 < text.size() && isHexDigit(text[i + 1]))
                out.append("\" \"");
        } else {
            out.append(c);
        }
    }
}

void appendHtmlEscaped(QByteArrayView text, ConvertBuffer& out) {
    char previous = 0;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (appendMarkupEntity(c, out)) {
            previous = c;
            continue;
        }
        switch (c) {
            case '"':
                out.append("&quot;");
                break;
            case '\n':
                out.append("<br>\r\n");
                break;
            case '\r':
                break;
            case ' ':
                // Browsers collapse plain spaces, so each space after another one is made
                // unbreakable: three spaces give one plain and two &nbsp;.
                out.append(previous == ' ' ? "&nbsp;" : " ");
                break;
            default:
                if (u < 32) {
                    out.append("&#");
                    appendDigits(out, u, 2);
                    out.append(';');
                } else {
                    out.append(c);
                }
        }
        previous = c;
    }
}

void appendJsonString(QByteArrayView text, ConvertBuffer& out) {
    out.append('"');
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            default:
                if (u < 32) {
                    out.append("\\u00");
                    out.append(kHexDigits[u >> 4]);
                    out.append(kHexDigits[u & 15]);
                } else {
                    out.append(c);
                }
        }
    }
    out.append('"');
}

void appendMarkdownEscaped(QByteArrayView text, ConvertBuffer& out) {
    for (const char c : text) {
        // Markdown passes HTML through: markup in a value is shown, not run.
        if (appendMarkupEntity(c, out))
            continue;
        switch (c) {
            case '|':
                out.append("\\|");
                break;
            case '\n':
                out.append("<br>");
                break;
            // Dropped so that CR LF gives a single <br>.
            case '\r':
                break;
            default:
                out.append(c);
        }
    }
}

bool isJsonNumber(QByteArrayView t) {
    qsizetype i = 0;
    const qsizetype n = t.size();
    // Moves i past a run of digits and returns its length, 0 when there is none.
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < n && t[i] >= '0' && t[i] <= '9')
            ++i;
        return i - start;
    };
    if (i < n && t[i] == '-')
        ++i;
    const qsizetype start = i;
    const qsizetype whole = digits();
    // Refuses an empty text, a lone minus and leading zeros: 007 fails, 0 and 0.5 pass.
    if (whole == 0 || (whole > 1 && t[start] == '0'))
        return false;
    if (i < n && t[i] == '.') {
        ++i;
        if (digits() == 0)
            return false;
    }
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    // Anything left over, even a trailing space, makes it no number.
    return i == n;
}

}  // namespace ConvertText
