/*
 * Orders row numbers of a fetched result by a text such as "Name DESC, Id", leaving the data in
 * place. The constructor resolves the text to column indexes once, and sort then calls compare key
 * by key until two rows differ. The sorter reads the RecordData it was given by reference, so that
 * must outlive it.
 */
#include "query/db/RecordSorter.h"

#include "query/db/DbError.h"
#include "query/db/RecordData.h"

#include <algorithm>

namespace db {

namespace {

// Strips one matching pair of quotes; the size check keeps a lone quote character from counting as
// both ends.
QString unquote(QString name) {
    name = name.trimmed();
    if (name.size() >= 2 &&
        ((name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))) ||
         (name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'))) ||
         (name.startsWith(QLatin1Char('`')) && name.endsWith(QLatin1Char('`')))))
        return name.mid(1, name.size() - 2);
    return name;
}

// Returning a plain difference as int would cut 0.25 down to 0 and make unequal values look equal.
int sign(double d) {
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

}  // namespace

RecordSorter::RecordSorter(const RecordData& data, const QString& sort) : mData(data) {
    const QStringList parts = sort.split(QLatin1Char(','));
    for (const QString& raw : parts) {
        QString part = raw.trimmed();
        bool descending = false;
        // The leading space keeps a field called ModDesc from being read as a direction. Blanks
        // left by the chop, as in "Name   DESC", are trimmed by unquote.
        if (part.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) {
            descending = true;
            part.chop(5);
        } else if (part.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive)) {
            part.chop(4);
        }
        const QString name = unquote(part);
        int col = -1;
        // When several fields share a name, the first one is used.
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

int RecordSorter::compare(qint64 a, qint64 b, int col) const {
    const QVariant* wa = mData.writtenValue(a, col);
    const QVariant* wb = mData.writtenValue(b, col);
    const ColumnStore& s = mData.store;
    // With no edited value on either side, the cells are compared straight from the store without
    // making variants.
    if (!wa && !wb) {
        const bool na = s.isNull(a, col), nb = s.isNull(b, col);
        // Nulls come first in ascending order and last in descending order; two nulls are equal.
        if (na || nb)
            return na == nb ? 0 : (na ? -1 : 1);
        const auto ka = s.cellKind(a, col), kb = s.cellKind(b, col);
        using K = ColumnStore::Kind;
        auto numeric = [](K k) {
            return k != K::Text && k != K::Bytes && k != K::Decimal && k != K::Empty;
        };
        if (numeric(ka) && numeric(kb)) {
            if (ka == K::Double || kb == K::Double)
                return sign(s.doubleAt(a, col) - s.doubleAt(b, col));
            // Integers are compared, not subtracted, because the difference could overflow.
            const qint64 x = s.int64At(a, col), y = s.int64At(b, col);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        // Decimals are read as text, where "10.5" would sort before "9.5"; as numbers they order
        // correctly.
        if (ka == K::Decimal && kb == K::Decimal)
            return sign(s.text(a, col).toDouble() - s.text(b, col).toDouble());
        if (ka == K::Bytes && kb == K::Bytes) {
            const auto x = s.bytesAt(a, col), y = s.bytesAt(b, col);
            return x.compare(y) < 0 ? -1 : (x == y ? 0 : 1);
        }
        const QString x = s.text(a, col), y = s.text(b, col);
        // Case only breaks ties: "abc" comes before "ABD", but after "ABC".
        const int ci = x.compare(y, Qt::CaseInsensitive);
        return ci != 0 ? ci : x.compare(y);
    }
    const QVariant x = mData.value(a, col), y = mData.value(b, col);
    const bool na = !x.isValid() || x.isNull(), nb = !y.isValid() || y.isNull();
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    const auto order = QVariant::compare(x, y);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    if (order == QPartialOrdering::Equivalent)
        return 0;
    // Values that QVariant cannot order are compared by their text.
    const QString tx = x.toString(), ty = y.toString();
    return tx.compare(ty, Qt::CaseInsensitive);
}

// Rows equal in every key keep their incoming order, also when descending, since the test is
// flipped and the result is not reversed.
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
