#pragma once

#include <QString>
#include <vector>

namespace db {

struct RecordData;

// Orders row numbers by a sort text ("TABLE_NAME, ORDINAL_POSITION DESC"):
// field names (letter case ignored, optionally in brackets or double quotes),
// each with an optional ASC or DESC. NULL sorts first, then numbers (by
// value), texts (without letter case, then with it), binary values. Stable.
class RecordSorter {
public:
    // Raises an AppError on an unknown field or a malformed text.
    RecordSorter(const RecordData& data, const QString& sort);
    void sort(std::vector<qint64>& rows) const;

private:
    struct Key {
        int col;
        bool descending;
    };
    int compare(qint64 a, qint64 b, int col) const;

    const RecordData& mData;
    std::vector<Key> mKeys;
};

}  // namespace db
