/*
 * Searches single cells for a needle, ignoring case. The constructor lowers an ASCII needle once;
 * matches hands unedited cells of a recordset that has a store to matchesStored, which compares
 * bytes through matchesUtf8 for texts, decimals and integers. Edited cells, non-ASCII needles and
 * the remaining cell kinds are compared as a QString instead.
 */
#include "records/CellMatch.h"

#include "db/ColumnStore.h"
#include "db/Recordset.h"

#include <charconv>

namespace {

char lowerAscii(char c) {
    // Bytes of 0x80 and above come back unchanged, whether char is signed or not.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool isAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

}  // namespace

CellMatch::CellMatch(const QString& needle) : mNeedle(needle) {
    if (isAscii(needle))
        mAsciiLower = needle.toLatin1().toLower();
}

// Needs a non-empty mAsciiLower, which matchesStored checks before calling. For "ab" in "xAB", i =
// 0 fails on x, then i = 1 matches A and B.
bool CellMatch::matchesUtf8(const char* data, qsizetype size) const {
    const qsizetype n = mAsciiLower.size();
    const char* needle = mAsciiLower.constData();
    const char first = needle[0];
    // Bytes of multi-byte characters never equal an ASCII byte, so a
    // byte-wise search finds exactly the ASCII matches.
    for (qsizetype i = 0; i + n <= size; ++i) {
        if (lowerAscii(data[i]) != first)
            continue;
        qsizetype j = 1;
        while (j < n && lowerAscii(data[i + j]) == needle[j])
            ++j;
        if (j == n)
            return true;
    }
    return false;
}

bool CellMatch::matches(const db::Recordset& rs, qint64 bookmark, int col) const {
    if (mNeedle.isEmpty())
        return true;
    const db::ColumnStore* store = rs.store();
    // The store holds the cell as fetched, so an edited cell has to be read through the recordset.
    if (!store || rs.isEdited(bookmark, col)) {
        if (rs.isNull(bookmark, col))
            return false;
        const QVariant v = rs.value(bookmark, col);
        if (v.typeId() == QMetaType::QByteArray)
            return false;
        return rs.text(bookmark, col).contains(mNeedle, Qt::CaseInsensitive);
    }
    return matchesStored(*store, bookmark, col);
}

bool CellMatch::matchesStored(const db::ColumnStore& store, qint64 row, int col) const {
    using K = db::ColumnStore::Kind;
    if (store.isNull(row, col))
        return false;
    if (mAsciiLower.isEmpty())
        return store.cellKind(row, col) != K::Bytes &&
               store.text(row, col).contains(mNeedle, Qt::CaseInsensitive);
    switch (store.cellKind(row, col)) {
        case K::Bytes:
        case K::Empty:
            return false;
        case K::Text:
        case K::Decimal: {
            const QByteArrayView bytes = store.bytesAt(row, col);
            return matchesUtf8(bytes.data(), bytes.size());
        }
        case K::Int64: {
            // The longest 64-bit integer, -9223372036854775808, takes 20 characters, so to_chars
            // has room; it writes no terminator, hence the length taken from end.ptr.
            char buffer[24];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, store.int64At(row, col));
            return matchesUtf8(buffer, end.ptr - buffer);
        }
        default:
            return store.text(row, col).contains(mNeedle, Qt::CaseInsensitive);
    }
}
