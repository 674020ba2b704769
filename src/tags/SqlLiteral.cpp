/*
 * Turns a field value into the text placed in an SQL statement. SqlLiteral settles nulls and byte
 * arrays first, as neither is quoted, and passes the rest to plainText, which picks a formatter by
 * the variant's type id. Quoting comes last, on the finished text, so a quoted number or date is
 * wrapped like a string.
 */
#include "tags/SqlLiteral.h"

#include "app/TextUtils.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <charconv>

namespace {

template <typename Real>
QString shortestReal(Real value) {
    // The shortest text that reads back to the same value, with a point
    // whatever the locale; plain digits for every magnitude a user would
    // write that way, an exponent only for the very large and very small.
    const Real magnitude = value < 0 ? -value : value;
    // Zero is tested apart because it lies below 1e-7 and would otherwise come out as "0e+00". So
    // 1500000 stays "1500000", while 1e21 becomes "1e+21".
    const auto format = magnitude == 0 || (magnitude >= Real(1e-7) && magnitude < Real(1e21))
                            ? std::chars_format::fixed
                            : std::chars_format::scientific;
    // Ample for both formats, since fixed notation is used only below 1e21 and so has at most 21
    // digits before the point.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString dateText(QDate date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString timeText(QTime time) {
    return time.toString(time.msec() != 0 ? QStringLiteral("HH:mm:ss.zzz")
                                          : QStringLiteral("HH:mm:ss"));
}

QString hexLiteral(const QByteArray& bytes) {
    return QStringLiteral("X'") + QString::fromLatin1(bytes.toHex().toUpper()) + QLatin1Char('\'');
}

QString plainText(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::SChar:
            return QString::number(value.toLongLong());
        case QMetaType::UShort:
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UChar:
            return QString::number(value.toULongLong());
        case QMetaType::Double:
            return shortestReal(value.toDouble());
        case QMetaType::Float:
            // Stays a float on purpose: widened to double first, 0.1f would print as
            // 0.10000000149011612 instead of 0.1.
            return shortestReal(value.toFloat());
        case QMetaType::QDate:
            return dateText(value.toDate());
        case QMetaType::QTime:
            return timeText(value.toTime());
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            return dateText(dt.date()) + QLatin1Char(' ') + timeText(dt.time());
        }
        default:
            return value.toString();
    }
}

}  // namespace

QString SqlLiteral(const QVariant& value, bool quote) {
    // An invalid variant counts as null too, and would otherwise end up as empty text.
    if (value.isNull())
        return QStringLiteral("NULL");
    if (value.typeId() == QMetaType::QByteArray)
        return hexLiteral(value.toByteArray());
    const QString text = plainText(value);
    return quote ? QuoteSQLString(text) : text;
}
