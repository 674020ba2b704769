#pragma once

#include <QString>
#include <QVariant>

namespace db {

// What a QVariant value is to the layer: how a parameter binds and how a
// value enters the column store. Unsigned values above the signed range
// count as Text (their decimal digits).
enum class ValueKind { Null, Bool, Integer, Double, Bytes, Date, Time, DateTime, Text };

ValueKind valueKind(const QVariant& v);

// Date, time and date-time values as ISO text in one fixed form:
// yyyy-MM-dd, HH:mm:ss[.zzz], yyyy-MM-dd HH:mm:ss[.zzz] (milliseconds only
// when not zero; the wall time, whatever zone a QDateTime carries).
QString isoText(const QVariant& v);

}  // namespace db
