/*
 * Forwards each read or edit to the recordset by column index, so a field holds no value itself
 * and follows the current record.
 */
#include "db/Field.h"

#include "db/Recordset.h"

namespace db {

const FieldInfo& Field::info() const {
    return mRs->fieldInfo(mIndex);
}

QVariant Field::value() const {
    return mRs->currentValue(mIndex);
}

QVariant Field::originalValue() const {
    return mRs->currentOriginalValue(mIndex);
}

void Field::setValue(const QVariant& value) {
    mRs->setCurrentValue(mIndex, value);
}

qint64 Field::actualSize() const {
    // The recordset's current bookmark selects the row to measure.
    return mRs->byteSize(mRs->bookmark(), mIndex);
}

bool Field::isNull() const {
    return mRs->isNull(mRs->bookmark(), mIndex);
}

}  // namespace db
