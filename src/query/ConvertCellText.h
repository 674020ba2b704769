#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

// UTF-8 pieces of converted records, appended straight to the output: the
// plain forms of numbers and dates (the same in every locale, as the tag
// language writes them) and the escapes of the text formats.
namespace ConvertText {

// Integers; doubles in the shortest form that reads back to the same value,
// with a point ("NaN", "Infinity", "-Infinity" for the special values).
void appendInt(QByteArray& out, qint64 v);
void appendReal(QByteArray& out, double v);
// Dates as yyyy-MM-dd, times as HH:mm:ss (.zzz when there are milliseconds),
// date-times as the date, a separator (' ', or 'T' for ISO 8601) and the time.
void appendDate(QByteArray& out, qint64 daysSinceEpoch);
void appendTime(QByteArray& out, qint64 msecsOfDay);
void appendDateTime(QByteArray& out, qint64 msecsSinceEpoch, char separator = ' ');
// Bytes read as Latin-1 characters, in UTF-8.
void appendLatin1(QByteArray& out, QByteArrayView bytes);
// Upper-case hexadecimal, two digits a byte.
void appendHex(QByteArray& out, QByteArrayView bytes);
void appendBase64(QByteArray& out, QByteArrayView bytes);

// True when a CSV value must go in double quotes: it holds the separator, a
// double quote, CR or LF.
bool needsCsvQuotes(QByteArrayView text, char separator);
// The text in double quotes with each double quote inside doubled.
void appendCsvQuoted(QByteArrayView text, QByteArray& out);
// The text with every quote character doubled.
void appendDoubled(QByteArrayView text, char quote, QByteArray& out);
// C string escapes (without the surrounding quotes); a hexadecimal escape
// followed by a hexadecimal digit closes and reopens the literal.
void appendCEscaped(QByteArrayView text, QByteArray& out);
// HTML escapes; line feeds as <br> and a line end, runs of spaces with &nbsp;.
void appendHtmlEscaped(QByteArrayView text, QByteArray& out);
// A JSON string, quotes included.
void appendJsonString(QByteArrayView text, QByteArray& out);
// A Markdown table cell: "|" escaped, line breaks as <br>.
void appendMarkdownEscaped(QByteArrayView text, QByteArray& out);
// True when the text is a number as JSON writes one.
bool isJsonNumber(QByteArrayView text);

}  // namespace ConvertText
