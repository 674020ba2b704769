#include "db/RecordSorter.h"

#include "db/DbError.h"
#include "db/RecordData.h"

#include <algorithm>

namespace db {

namespace {

QString unquote(QString name) {
    name = name.trimmed();
    if (name.size() >= 2 &&
        ((name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))) ||
         (name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'))) ||
         (name.startsWith(QLatin1Char('`')) && name.endsWith(QLatin1Char('`')))))
        return name.mid(1, name.size() - 2);
    return name;
}

}  // namespace

RecordSorter::RecordSorter(const RecordData& data, const QString& sort) : mData(data) {
    const QStringList parts = sort.split(QLatin1Char(','));
    for (const QString& raw : parts) {
        QString part = raw.trimmed();
        bool descending = false;
        if (part.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) {
            descending = true;
            part.chop(5);
        } else if (part.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive)) {
            part.chop(4);
        }
        const QString name = unquote(part);
        int col = -1;
        for (int i = 0; i < data.shape.fields.size(); ++i) {
            if (data.shape.fields[i].name.compare(name, Qt::CaseInsensitive) == 0) {
                col = i;
                break;
            }
        }
        if (col < 0)
            raiseDbError(QStringLiteral("Dorvex"),
                         QStringLiteral("The sort names an unknown field '%1'.").arg(name));
        mKeys.push_back({col, descending});
    }
}

namespace {

using K = ColumnStore::Kind;

// Values order as SQLite orders them: NULL, then numbers, then texts, then
// binary values; numbers by value, texts without letter case (then with it).
int kindClass(K k) {
    switch (k) {
        case K::Empty:
            return 0;
        case K::Text:
            return 2;
        case K::Bytes:
            return 3;
        default:
            return 1;
    }
}

int compareCells(const ColumnStore& sa, qint64 a, const ColumnStore& sb, qint64 b, int ca, int cb) {
    const bool na = sa.isNull(a, ca), nb = sb.isNull(b, cb);
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    const K ka = sa.cellKind(a, ca), kb = sb.cellKind(b, cb);
    const int ga = kindClass(ka), gb = kindClass(kb);
    if (ga != gb)
        return ga < gb ? -1 : 1;
    if (ga == 1) {
        const bool exact =
            ka != K::Double && ka != K::Decimal && kb != K::Double && kb != K::Decimal;
        if (exact) {
            const qint64 x = sa.int64At(a, ca), y = sb.int64At(b, cb);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = ka == K::Decimal ? sa.text(a, ca).toDouble() : sa.doubleAt(a, ca);
        const double y = kb == K::Decimal ? sb.text(b, cb).toDouble() : sb.doubleAt(b, cb);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ga == 3) {
        const auto x = sa.bytesAt(a, ca), y = sb.bytesAt(b, cb);
        const int c = x.compare(y);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const QString x = sa.text(a, ca), y = sb.text(b, cb);
    const int ci = x.compare(y, Qt::CaseInsensitive);
    return ci != 0 ? ci : x.compare(y);
}

}  // namespace

int RecordSorter::compare(qint64 a, qint64 b, int col) const {
    const QVariant* wa = mData.writtenValue(a, col);
    const QVariant* wb = mData.writtenValue(b, col);
    const ColumnStore& s = mData.store;
    if (!wa && !wb)
        return compareCells(s, a, s, b, col, col);
    // A value written back lives outside the store: compare it in a store of its own.
    ColumnStore one(1), two(1);
    if (wa) {
        one.appendVariant(0, *wa);
        one.finishRow();
    }
    if (wb) {
        two.appendVariant(0, *wb);
        two.finishRow();
    }
    return compareCells(wa ? one : s, wa ? 0 : a, wb ? two : s, wb ? 0 : b, wa ? 0 : col,
                        wb ? 0 : col);
}

void RecordSorter::sort(std::vector<qint64>& rows) const {
    std::stable_sort(rows.begin(), rows.end(), [this](qint64 a, qint64 b) {
        for (const Key& k : mKeys) {
            const int c = compare(a, b, k.col);
            if (c != 0)
                return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
}

}  // namespace db
