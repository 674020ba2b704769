/*
 * Turns one record into a parameterised UPDATE, INSERT or DELETE and runs it on the connection's
 * session. The public methods share one path: target finds the base table and its columns,
 * whereClause names the row by its original values, matching wraps that clause in a counting
 * SELECT, and run executes count and write in one transaction. Parameter numbers come from the
 * length of the parameter list, so values must be appended in the order their placeholders are
 * built. Inserts need no row clause and no count.
 */
#include "db/RowWriter.h"

#include "db/Connection.h"
#include "db/Driver.h"
#include "db/RecordData.h"

#include <QStringList>
#include <algorithm>
#include <memory>
#include <optional>

namespace db {

namespace {

const QString kSource = QStringLiteral("Dorvex");

bool isNullValue(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

}  // namespace

struct RowWriter::Target {
    QString table;             // quoted, qualified
    std::vector<int> columns;  // fields of that table
    std::vector<int> keys;     // its key fields present in the result
    bool byKey = false;
};

RowWriter::RowWriter(Connection& cn, const RecordData& data) : mCn(cn), mData(data) {}

QString RowWriter::quote(const QString& name) const {
    return mCn.dialect().quoteIdentifier(name);
}

QString RowWriter::placeholder(int index) const {
    return mCn.placeholder(index);
}

// Settles where the record is written and which fields take part. edited is null for a delete;
// otherwise it is indexed by field number like shape.fields, and a field set there without a base
// column raises instead of being dropped silently.
RowWriter::Target RowWriter::target(const std::vector<bool>* edited) const {
    const auto& fields = mData.shape.fields;
    Target t;
    QString catalog, schema, table;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldInfo& f = fields[i];
        if (f.baseTable.isEmpty() || f.baseColumn.isEmpty()) {
            if (edited && (*edited)[static_cast<size_t>(i)])
                raiseDbError(kSource, QStringLiteral("The field '%1' cannot be updated: it is not "
                                                     "a column of a table.")
                                          .arg(f.name));
            continue;
        }
        // The first field with a base column fixes the table; each later one must agree in
        // catalog, schema and name, so two tables called Orders in different schemas still raise.
        if (table.isEmpty()) {
            catalog = f.baseCatalog;
            schema = f.baseSchema;
            table = f.baseTable;
        } else if (f.baseTable != table || f.baseSchema != schema || f.baseCatalog != catalog) {
            raiseDbError(kSource, QStringLiteral("The record cannot be written back: its fields "
                                                 "come from more than one table."));
        }
        t.columns.push_back(i);
        if (f.key)
            t.keys.push_back(i);
    }
    if (table.isEmpty())
        raiseDbError(kSource, QStringLiteral("The record cannot be written back: the database did "
                                             "not tell which table its fields come from."));
    t.table = mCn.dialect().quoteQualifiedName({catalog, schema, table});
    // Key fields name the row only when the result's rows are unique as well; otherwise
    // whereClause compares the table's columns.
    t.byKey = mData.shape.uniqueRows && !t.keys.empty();
    return t;
}

QString RowWriter::whereClause(const Target& t, qint64 row, QVariantList& params,
                               const std::vector<bool>* edited) const {
    QStringList terms;
    // A copy, because edited fields are added to it. With key field 0 and fields 0 and 2 edited,
    // the list becomes 0, 2: the find below keeps the key from being compared twice.
    std::vector<int> cols = t.byKey ? t.keys : t.columns;
    if (t.byKey && edited) {
        // The edited fields' original values too: a key of another instance of
        // the table (a join) or a row changed meanwhile then matches nothing.
        for (int c : t.columns) {
            if ((*edited)[static_cast<size_t>(c)] &&
                std::find(cols.begin(), cols.end(), c) == cols.end())
                cols.push_back(c);
        }
    }
    for (int c : cols) {
        const FieldInfo& f = mData.shape.fields[c];
        // Fields that cannot be compared are left out, except key fields when the row is named by
        // key: dropping one of those could widen the match to other rows.
        if (!f.comparable && !(t.byKey && f.key))
            continue;  // its value as fetched would not find the row
        const QString name = quote(f.baseColumn);
        const QVariant v = mData.value(row, c);
        // In SQL a comparison with = NULL is never true, so a null gets IS NULL and adds no
        // parameter, which leaves the next placeholder's number unchanged.
        if (isNullValue(v)) {
            terms << name + QLatin1String(" IS NULL");
        } else {
            params << v;
            terms << name + QLatin1String(" = ") + placeholder(static_cast<int>(params.size()));
        }
    }
    if (terms.isEmpty())
        raiseDbError(kSource, QStringLiteral("The record cannot be written back: none of its "
                                             "fields can name its row."));
    return terms.join(QLatin1String(" AND "));
}

// Builds the clause afresh with its own parameter list: the count is a statement of its own whose
// placeholders start at 1, while the same clause in an UPDATE is numbered after the assignments.
RowWriter::RowCount RowWriter::matching(const Target& t, qint64 row,
                                        const std::vector<bool>* edited) const {
    RowCount c;
    const QString where = whereClause(t, row, c.params, edited);
    c.sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(t.table, where);
    return c;
}

QString RowWriter::singleRow(const QString& sql) const {
    // MySQL and MariaDB take a limit on UPDATE and DELETE: a table without
    // transactions (MyISAM) then cannot lose a second row to a race.
    if (mCn.dialect().writesTakeLimit())
        return sql + QLatin1String(" LIMIT 1");
    return sql;
}

qint64 RowWriter::run(const QString& sql, const QVariantList& params, const char* what,
                      QVariant* insertedKey, const RowCount* count) {
    // What the call needs, owned by the call: a write the user abandoned may
    // still run on the worker after this returns.
    struct Write {
        QString sql;
        QVariantList params;
        std::optional<RowCount> count;
        QString what;
        bool countsChangedRows = false;
        bool wantsKey = false;
        qint64 changed = 0;
        QVariant key;
    };
    auto w = std::make_shared<Write>();
    w->sql = sql;
    w->params = params;
    if (count)
        w->count = *count;
    w->what = QLatin1String(what);
    w->countsChangedRows = mCn.dialect().countsChangedRows();
    w->wantsKey = insertedKey != nullptr;
    mCn.runOnSession([w](DriverSession& s) {
        s.beginTransaction();
        try {
            // Count first: where the engine cannot roll back (MyISAM), a
            // write of several rows could not be undone afterwards.
            w->changed = w->count ? s.executeWithParams(w->count->sql, w->count->params) : 1;
            // A count of 0 or 2 skips the write and stays in changed, so the check after the try
            // block rolls back and reports that number. Without a count, as for an insert, changed
            // starts at 1 to let the write through.
            if (w->changed == 1) {
                w->changed = s.executeWithParams(w->sql, w->params);
                // MySQL and MariaDB count the rows a write changed, not those
                // it found: a row that already held the values counts 0.
                if (w->count && w->changed == 0 && w->countsChangedRows)
                    w->changed = 1;
                // Read before the commit and inside the try: if asking for the key fails, the new
                // row is rolled back too.
                if (w->wantsKey)
                    w->key = s.lastInsertId();
            }
        } catch (...) {
            s.rollback();
            throw;
        }
        // Stands outside the try, so the error raised here does not reach the handler above and
        // roll back a second time.
        if (w->changed != 1) {
            s.rollback();
            raiseDbError(kSource, QStringLiteral("The row could not be %1: %2 rows matched.")
                                      .arg(w->what)
                                      .arg(w->changed));
        }
        s.commit();
    });
    if (insertedKey)
        *insertedKey = w->key;
    return w->changed;
}

void RowWriter::updateRow(qint64 row, const std::vector<QVariant>& values,
                          const std::vector<bool>& set) {
    const Target t = target(&set);
    QVariantList params;
    QStringList assignments;
    for (int c : t.columns) {
        if (!set[static_cast<size_t>(c)])
            continue;
        params << values[static_cast<size_t>(c)];
        assignments << quote(mData.shape.fields[c].baseColumn) + QLatin1String(" = ") +
                           placeholder(static_cast<int>(params.size()));
    }
    if (assignments.isEmpty())
        return;
    // The row's values go behind the new ones in the same list: with two assignments and one key
    // field, the assignments take numbers 1 and 2 and the key takes 3.
    const QString where = whereClause(t, row, params, &set);
    const RowCount count = matching(t, row, &set);
    run(singleRow(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                      .arg(t.table, assignments.join(QLatin1String(", ")), where)),
        params, "updated", nullptr, &count);
}

// Columns not set are left out of the statement, so the database fills them in itself instead of
// receiving a null.
QVariant RowWriter::insertRow(const std::vector<QVariant>& values, const std::vector<bool>& set) {
    const Target t = target(&set);
    QVariantList params;
    QStringList names, marks;
    for (int c : t.columns) {
        if (!set[static_cast<size_t>(c)])
            continue;
        params << values[static_cast<size_t>(c)];
        names << quote(mData.shape.fields[c].baseColumn);
        marks << placeholder(static_cast<int>(params.size()));
    }
    const QString sql =
        names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t.table)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(t.table, names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    QVariant key;
    run(sql, params, "added", &key);
    return key;
}

void RowWriter::deleteRow(qint64 row) {
    const Target t = target(nullptr);
    QVariantList params;
    // With no edited fields passed, the key alone names the row when byKey holds; otherwise the
    // comparable columns do.
    const QString where = whereClause(t, row, params);
    const RowCount count = matching(t, row, nullptr);
    run(singleRow(QStringLiteral("DELETE FROM %1 WHERE %2").arg(t.table, where)), params, "deleted",
        nullptr, &count);
}

}  // namespace db
