#pragma once

#include <QString>

namespace db {
class ColumnStore;
class Recordset;
}  // namespace db

// Whether a cell of the grid shows a text, letter case ignored: what the
// quick filter and Find look for. The cell's shown text is read straight from
// the column store where it can be (texts as their UTF-8 bytes, integers
// formatted on the stack), so a million rows are searched without a QString
// per cell. NULLs and binary values (which show their size) never match.
class CellMatch {
public:
    explicit CellMatch(const QString& needle);

    bool empty() const { return mNeedle.isEmpty(); }
    bool matches(const db::Recordset& rs, qint64 bookmark, int col) const;
    // The same for a cell as fetched, read from the store alone.
    bool matchesStored(const db::ColumnStore& store, qint64 row, int col) const;

private:
    bool matchesUtf8(const char* data, qsizetype size) const;

    QString mNeedle;
    QByteArray mAsciiLower;  // the needle in lower case when it is ASCII, else empty
};
