#pragma once

#include <QString>
#include <vector>

namespace db {

struct RecordData;

// Orders row numbers by a sort text ("TABLE_NAME, ORDINAL_POSITION DESC"):
// field names (letter case ignored, optionally in brackets or double quotes),
// each with an optional ASC or DESC. NULL sorts first, then numbers (by
// value; dates and times by their instant), texts, binary values (by bytes).
// Texts order without letter case, then with it, or by the locale's
// collation (the grid's sort). Stable; DESC is the reverse of ASC with equal
// values kept in their order.
//
// The values of the sorted columns are read once into keys of their own
// (numbers, collation keys, byte views), so the sort compares those instead
// of reading the column store at every comparison.
class RecordSorter {
public:
    enum class TextOrder { CaseBlind, Locale };
    struct Key {
        int col;
        bool descending;
    };

    // Raises an AppError on an unknown field or a malformed text.
    RecordSorter(const RecordData& data, const QString& sort,
                 TextOrder textOrder = TextOrder::CaseBlind);
    // By columns given by number (a column name may hold commas or brackets).
    RecordSorter(const RecordData& data, std::vector<Key> keys, TextOrder textOrder);
    void sort(std::vector<qint64>& rows) const;
    const std::vector<Key>& keys() const { return mKeys; }

private:
    // The common case of one key, faster; false when it does not apply
    // (values written back), which leaves rows as they were.
    bool sortByOneKey(std::vector<qint64>& rows) const;

    const RecordData& mData;
    std::vector<Key> mKeys;
    TextOrder mTextOrder;
};

}  // namespace db
