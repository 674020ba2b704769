/*
 * Sorts QVariant values into the few kinds the database layer works with, and writes date and time
 * values as text in one fixed form. isoText picks its format through valueKind, so a null date
 * takes its default branch like any other null.
 */
#include "db/ValueKind.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <limits>

namespace db {

ValueKind valueKind(const QVariant& v) {
    // A QVariant can carry a type and still be null, so this comes before the type is looked at.
    if (!v.isValid() || v.isNull())
        return ValueKind::Null;
    switch (v.typeId()) {
        case QMetaType::Bool:
            return ValueKind::Bool;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Long:
            return ValueKind::Integer;
        case QMetaType::ULongLong:
        case QMetaType::ULong:
            // The signed range ends at 9223372036854775807; one more would turn negative as a
            // qint64, so it stays text.
            return v.toULongLong() > static_cast<qulonglong>(std::numeric_limits<qint64>::max())
                       ? ValueKind::Text
                       : ValueKind::Integer;
        case QMetaType::Double:
        case QMetaType::Float:
            return ValueKind::Double;
        case QMetaType::QByteArray:
            return ValueKind::Bytes;
        case QMetaType::QDate:
            return ValueKind::Date;
        case QMetaType::QTime:
            return ValueKind::Time;
        case QMetaType::QDateTime:
            return ValueKind::DateTime;
        default:
            return ValueKind::Text;
    }
}

namespace {

QString timeText(const QTime& t) {
    return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

}  // namespace

QString isoText(const QVariant& v) {
    switch (valueKind(v)) {
        case ValueKind::Date:
            return v.toDate().toString(Qt::ISODate);
        case ValueKind::Time:
            return timeText(v.toTime());
        case ValueKind::DateTime: {
            const QDateTime dt = v.toDateTime();
            // Joined by hand: Qt::ISODate on the whole value would put a "T" between the parts and
            // a "Z" after a UTC time.
            return dt.date().toString(Qt::ISODate) + QLatin1Char(' ') + timeText(dt.time());
        }
        default:
            return v.toString();
    }
}

}  // namespace db
