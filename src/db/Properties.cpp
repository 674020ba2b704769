/*
 * Keeps named values in a list in the order they were first set; replacing a value leaves the
 * entry's place and the spelling of its name as they were.
 */
#include "db/Properties.h"

namespace db {

int Properties::indexOf(const QString& name) const {
    for (int i = 0; i < mItems.size(); ++i) {
        if (mItems[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant Properties::value(const QString& name) const {
    const int i = indexOf(name);
    return i < 0 ? QVariant() : mItems[i].value;
}

void Properties::set(const QString& name, const QVariant& value) {
    const int i = indexOf(name);
    if (i < 0)
        mItems.append({name, value});
    else
        mItems[i].value = value;
}

}  // namespace db
