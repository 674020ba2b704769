#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace db {

class Connection;
struct RecordData;
struct FieldInfo;

// Writes one edited, added or deleted record back to its base table. The row
// is named by its key columns when the result holds the whole key (with the
// original values of the edited fields, so that a row changed meanwhile or a
// key of another instance of the table matches nothing), else by all its
// original values (NULL compared with IS NULL); values travel as
// parameters, identifiers in the database's quotes. Each write runs in a
// transaction and must change exactly one row; otherwise it is rolled back
// and an AppError says how many rows matched. An update or delete counts
// the rows it would match first, in the same transaction, and refuses unless
// it is one: an engine without transactions cannot undo the write.
class RowWriter {
public:
    RowWriter(Connection& cn, const RecordData& data);

    void updateRow(qint64 row, const std::vector<QVariant>& values, const std::vector<bool>& set);
    // Returns the key the database gave the new row, when it tells.
    QVariant insertRow(const std::vector<QVariant>& values, const std::vector<bool>& set);
    void deleteRow(qint64 row);

private:
    struct Target;
    Target target(const std::vector<bool>* edited) const;
    // Names the row: its key (plus the original values of the edited fields),
    // or all its original values.
    QString whereClause(const Target& t, qint64 row, QVariantList& params,
                        const std::vector<bool>* edited = nullptr) const;
    // A query returning one row per row the write would change.
    struct RowCount {
        QString sql;
        QVariantList params;
    };
    RowCount matching(const Target& t, qint64 row, const std::vector<bool>* edited) const;
    // The statement limited to one row where the engine allows it.
    QString singleRow(const QString& sql) const;
    // Runs the write in a transaction; with count, refuses it unless exactly
    // one row matches.
    qint64 run(const QString& sql, const QVariantList& params, const char* what,
               QVariant* insertedKey = nullptr, const RowCount* count = nullptr);
    QString quote(const QString& name) const;
    QString placeholder(int index) const;

    Connection& mCn;
    const RecordData& mData;
};

}  // namespace db
