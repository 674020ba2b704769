/*
 * Turns the text typed into a cell into a value of the field's type, or into a message saying what
 * was expected. ParseCellText picks the rule by type and leaves dates and times to the parse
 * helpers, which check the form with a pattern and the ranges with Qt's date and time classes.
 * Values that a double or a QTime would shorten stay text. KeepsTypedCharacter stands apart and
 * judges single character codes.
 */
#include "records/CellValue.h"

#include "db/DataType.h"
#include "db/FieldInfo.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <QTimeZone>

namespace {

CellValue valid(QVariant v) {
    return CellValue{true, std::move(v), QString()};
}

CellValue invalid(const QString& text, const QString& expected) {
    return CellValue{false, QVariant(), QStringLiteral("'%1' is not %2.").arg(text, expected)};
}

// HH:mm[:ss[.fraction]]; the fraction may be finer than milliseconds.
bool parseTime(const QString& text, QTime* time, bool* finerThanMs) {
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,9}))?)?$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    const QString fraction = m.captured(4);
    // Padding to three digits makes the fraction milliseconds: "5" becomes 500, and "1234567"
    // gives 123 with 4567 left over, which sets finerThanMs. Zeros after the third digit lose
    // nothing and do not set it.
    const int ms = fraction.isEmpty() ? 0 : (fraction + QStringLiteral("00")).left(3).toInt();
    *finerThanMs = fraction.size() > 3 && fraction.mid(3).toLongLong() != 0;
    *time = QTime(m.captured(1).toInt(), m.captured(2).toInt(),
                  m.captured(3).isEmpty() ? 0 : m.captured(3).toInt(), ms);
    // The pattern checks digits only; an hour of 25 gets this far and is refused here.
    return time->isValid();
}

bool parseDate(const QString& text, QDate* date) {
    static const QRegularExpression re(QStringLiteral("^(-?\\d{4})-(\\d{2})-(\\d{2})$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    *date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Refuses days the calendar lacks, such as 2023-02-30, which fit the pattern.
    return date->isValid();
}

CellValue parseDateTime(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype split = t.indexOf(QRegularExpression(QStringLiteral("[ T]")));
    QDate date;
    QTime time(0, 0);
    bool finer = false;
    // Without a space or T the text is a date alone, and time keeps its midnight. Otherwise both
    // halves must parse; the trim allows several spaces between them.
    const bool ok = split < 0 ? parseDate(t, &date)
                              : parseDate(t.left(split), &date) &&
                                    parseTime(t.mid(split + 1).trimmed(), &time, &finer);
    if (!ok)
        return invalid(text, QStringLiteral("a date and time (yyyy-mm-dd hh:mm:ss)"));
    // A fraction finer than milliseconds travels as its text: the database
    // reads it, a QDateTime would drop it.
    if (finer)
        return valid(date.toString(Qt::ISODate) + QLatin1Char(' ') + t.mid(split + 1).trimmed());
    // UTC has no daylight saving gaps, so each typed clock time exists and stays as typed.
    return valid(QDateTime(date, time, Qt::UTC));
}

}  // namespace

CellValue ParseCellText(const db::FieldInfo& field, const QString& text) {
    using namespace db;
    const int type = field.type;
    // Comes before the empty test and the trim: in a text field an empty entry stays an empty
    // string and outer spaces are kept.
    if (isTextType(type))
        return valid(text);
    // For the other types, clearing the cell means NULL, carried as an invalid QVariant. Spaces
    // alone are not empty here and go on to the type's own rule.
    if (text.isEmpty())
        return valid(QVariant());
    // The C locale reads a point as the decimal sign whatever the user's own locale is.
    const QLocale c = QLocale::c();
    const QString t = text.trimmed();
    bool ok = false;
    switch (type) {
        case adTinyInt:
        case adSmallInt:
        case adInteger:
        case adBigInt: {
            const qlonglong n = c.toLongLong(t, &ok);
            if (!ok)
                return invalid(text, QStringLiteral("a whole number"));
            // The three smaller types share int's range, so the cast below cannot change the
            // number: 3000000000 is refused here but accepted for adBigInt.
            if (type != adBigInt &&
                (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()))
                return invalid(text, QStringLiteral("a whole number of this field's size"));
            return valid(type == adBigInt ? QVariant(n) : QVariant(int(n)));
        }
        case adSingle:
        case adDouble: {
            const double d = c.toDouble(t, &ok);
            if (!ok)
                return invalid(text, QStringLiteral("a number (with a point for decimals)"));
            return valid(d);
        }
        case adDecimal:
        case adNumeric:
        case adCurrency: {
            // Checked as text and returned as text, since a double could round it: "0.10" keeps
            // its last zero. "5." and ".5" pass; a lone point and "1e5" do not.
            static const QRegularExpression re(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)$"));
            if (!re.match(t).hasMatch())
                return invalid(text, QStringLiteral("a number (with a point for decimals)"));
            return valid(t.startsWith(QLatin1Char('+')) ? t.mid(1) : t);
        }
        case adBoolean: {
            const QString l = t.toLower();
            if (l == QLatin1String("true") || l == QLatin1String("1"))
                return valid(true);
            if (l == QLatin1String("false") || l == QLatin1String("0"))
                return valid(false);
            return invalid(text, QStringLiteral("True or False"));
        }
        case adDBDate: {
            QDate d;
            if (!parseDate(t, &d))
                return invalid(text, QStringLiteral("a date (yyyy-mm-dd)"));
            return valid(d);
        }
        case adDBTime: {
            QTime tm;
            bool finer = false;
            if (!parseTime(t, &tm, &finer))
                return invalid(text, QStringLiteral("a time (hh:mm:ss)"));
            // A QTime stops at milliseconds, so a finer fraction is passed on as the trimmed text.
            return finer ? valid(t) : valid(tm);
        }
        case adDate:
        case adDBTimeStamp:
            // Gets the untrimmed text so that a refusal quotes what was typed; parseDateTime trims
            // for itself.
            return parseDateTime(text);
        default:
            return valid(text);
    }
}

bool KeepsTypedCharacter(int code) {
    // Only codes 0 to 31 are held back, apart from the editing keys below; a line feed (10), for
    // example, is dropped while Enter (13) passes.
    if (code >= 32 || code < 0)
        return true;
    switch (code) {
        case 3:   // Ctrl+C
        case 8:   // Backspace
        case 9:   // Tab
        case 13:  // Enter
        case 22:  // Ctrl+V
        case 24:  // Ctrl+X
        case 26:  // Ctrl+Z
        case 27:  // Escape
            return true;
        default:
            return false;
    }
}
