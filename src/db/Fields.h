#pragma once

#include "db/Field.h"

#include <QString>

namespace db {

class Recordset;

// The fields of a recordset, by index from 0 or by name (letter case ignored).
class Fields {
public:
    explicit Fields(Recordset* rs) : mRs(rs) {}

    int count() const;
    Field item(int index) const;
    // Raises an AppError when there is no field of that name.
    Field item(const QString& name) const;
    Field operator[](int index) const { return item(index); }
    Field operator[](const QString& name) const { return item(name); }
    // Index of the named field, -1 when there is none.
    int indexOf(const QString& name) const;

private:
    Recordset* mRs;
};

}  // namespace db
