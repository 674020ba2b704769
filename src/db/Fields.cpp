/*
 * Looks up the fields of a recordset by position or by name. Nothing is cached here: the calls ask
 * the recordset each time.
 */
#include "db/Fields.h"

#include "db/DbError.h"
#include "db/Recordset.h"

namespace db {

int Fields::count() const {
    return mRs->fieldCount();
}

Field Fields::item(int index) const {
    mRs->fieldInfo(index);  // raises when out of range
    return Field(mRs, index);
}

Field Fields::item(const QString& name) const {
    const int i = indexOf(name);
    if (i < 0)
        raiseDbError(QStringLiteral("Dorvex"),
                     QStringLiteral("Item cannot be found in the collection corresponding to the "
                                    "requested name or ordinal."));
    return Field(mRs, i);
}

int Fields::indexOf(const QString& name) const {
    // Where two fields share a name, as in a join, the lowest index wins.
    for (int i = 0; i < mRs->fieldCount(); ++i) {
        if (mRs->fieldInfo(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

}  // namespace db
