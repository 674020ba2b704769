#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <cstring>

// UTF-8 pieces of converted records, appended straight to the output: the
// plain forms of numbers and dates (the same in every locale, as the tag
// language writes them) and the escapes of the text formats.
namespace ConvertText {

// The growing UTF-8 text of a conversion: appends with one bounds check and
// a copy, into a buffer the caller sizes once.
class ConvertBuffer {
public:
    void reserve(qsizetype n);
    void append(char c) {
        if (mPos == mEnd)
            grow(1);
        *mPos++ = c;
    }
    void append(const char* s, qsizetype n) {
        if (mEnd - mPos < n)
            grow(n);
        // Most pieces are a few bytes: a loop beats a call of memcpy.
        if (n <= 16) {
            for (qsizetype i = 0; i < n; ++i)
                mPos[i] = s[i];
        } else {
            std::memcpy(mPos, s, static_cast<size_t>(n));
        }
        mPos += n;
    }
    void append(const char* s) { append(s, static_cast<qsizetype>(std::strlen(s))); }
    void append(QByteArrayView v) { append(v.data(), v.size()); }
    void append(const QByteArray& b) { append(b.constData(), b.size()); }
    qsizetype size() const { return mPos ? mPos - mBytes.constData() : 0; }
    qsizetype capacity() const { return mBytes.size(); }
    void clear() { mPos = mPos ? mBytes.data() : nullptr; }
    QByteArrayView view() const { return QByteArrayView(mBytes.constData(), size()); }
    // The text so far; the buffer is empty afterwards.
    QByteArray take();

private:
    void grow(qsizetype n);

    QByteArray mBytes;  // its size is the capacity; the text ends at mPos
    char* mPos = nullptr;
    char* mEnd = nullptr;
};

// Integers; doubles in the shortest form that reads back to the same value,
// with a point ("NaN", "Infinity", "-Infinity" for the special values).
void appendInt(ConvertBuffer& out, qint64 v);
void appendReal(ConvertBuffer& out, double v);
// Dates as yyyy-MM-dd, times as HH:mm:ss (.zzz when there are milliseconds),
// date-times as the date, a separator (' ', or 'T' for ISO 8601) and the time.
void appendDate(ConvertBuffer& out, qint64 daysSinceEpoch);
void appendTime(ConvertBuffer& out, qint64 msecsOfDay);
void appendDateTime(ConvertBuffer& out, qint64 msecsSinceEpoch, char separator = ' ');
// Bytes read as Latin-1 characters, in UTF-8.
void appendLatin1(ConvertBuffer& out, QByteArrayView bytes);
// Upper-case hexadecimal, two digits a byte.
void appendHex(ConvertBuffer& out, QByteArrayView bytes);
void appendBase64(ConvertBuffer& out, QByteArrayView bytes);

// True when a CSV value must go in double quotes: it holds the separator, a
// double quote, CR or LF.
bool needsCsvQuotes(QByteArrayView text, char separator);
// The text in double quotes with each double quote inside doubled.
void appendCsvQuoted(QByteArrayView text, ConvertBuffer& out);
// The text with every quote character doubled.
void appendDoubled(QByteArrayView text, char quote, ConvertBuffer& out);
// C string escapes (without the surrounding quotes); a hexadecimal escape
// followed by a hexadecimal digit closes and reopens the literal.
void appendCEscaped(QByteArrayView text, ConvertBuffer& out);
// HTML escapes; line feeds as <br> and a line end, runs of spaces with &nbsp;.
void appendHtmlEscaped(QByteArrayView text, ConvertBuffer& out);
// A JSON string, quotes included.
void appendJsonString(QByteArrayView text, ConvertBuffer& out);
// A Markdown table cell: "|" escaped, "&", "<" and ">" as HTML entities, line
// breaks as <br>.
void appendMarkdownEscaped(QByteArrayView text, ConvertBuffer& out);
// True when the text is a number as JSON writes one.
bool isJsonNumber(QByteArrayView text);

}  // namespace ConvertText
