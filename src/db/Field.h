#pragma once

#include "db/FieldInfo.h"

#include <QString>
#include <QVariant>

namespace db {

class Recordset;

// One field of a recordset's current record: a light handle (recordset and
// column number) that is cheap to copy. Valid while its recordset is open.
//
// value(): the current record's value, pending edits included. Types:
// integers qlonglong (int for SmallInt/Integer/TinyInt), floats double,
// Booleans bool, exact numerics (Decimal, Numeric, Currency) QString in the
// C locale so that no digit is lost, dates QDate/QTime/QDateTime (QDateTime in
// Qt::UTC, standing for the zone-less wall time the database holds), texts
// QString, binary QByteArray. NULL is an invalid QVariant (isNull() true).
// On EOF/BOF value() raises an AppError.
class Field {
public:
    Field(Recordset* rs, int index) : mRs(rs), mIndex(index) {}

    int index() const { return mIndex; }
    const FieldInfo& info() const;
    QString name() const { return info().name; }
    int type() const { return info().type; }
    qint64 definedSize() const { return info().definedSize; }
    int precision() const { return info().precision; }
    int numericScale() const { return info().scale; }
    QString baseTableName() const { return info().baseTable; }
    QString baseColumnName() const { return info().baseColumn; }
    bool isKeyColumn() const { return info().key; }

    QVariant value() const;
    // The value as fetched (or as last written back), without pending edits.
    QVariant originalValue() const;
    // Makes a pending edit of the current record (an invalid or null QVariant
    // sets NULL). Raises an AppError on a read-only recordset.
    void setValue(const QVariant& value);
    // Size of the current value in bytes (UTF-8 for texts), 0 for NULL.
    qint64 actualSize() const;
    bool isNull() const;

private:
    Recordset* mRs;
    int mIndex;
};

}  // namespace db
