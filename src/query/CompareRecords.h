#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace db {
struct RecordData;
}

// One differing record side by side: the cells of the common columns in the
// reference and in the compared result; an empty side means the record is
// not there.
struct RecordDifference {
    QStringList reference;
    QStringList other;
};

// How one result differs from the reference result.
struct CompareResult {
    QStringList missingColumns;  // in the reference, not in this result
    QStringList extraColumns;    // in this result, not in the reference
    QStringList kindMismatches;  // common columns whose values are of another kind
    QStringList keyColumns;      // the records were matched by these; empty: as multisets
    qint64 referenceCount = 0;
    qint64 count = 0;
    qint64 onlyHere = 0;              // records of this result without a match in the reference
    qint64 onlyInReference = 0;       // records of the reference without a match here
    qint64 changed = 0;               // same key, other values (only when matched by key)
    QStringList sampleColumns;        // the common columns, as the samples list them
    QList<RecordDifference> samples;  // the first few differing records

    bool identical() const {
        return missingColumns.isEmpty() && extraColumns.isEmpty() && kindMismatches.isEmpty() &&
               referenceCount == count && onlyHere == 0 && onlyInReference == 0 && changed == 0;
    }
};

// The key columns every result shares: each result's records are unique
// (its key columns all among its fields) and all name the same columns.
// Empty when one result has no such key, or they differ.
QStringList SharedKey(const QList<const db::RecordData*>& results);

// Compares the records of other with those of reference over their common
// columns (matched by name, whatever the case). With key columns the records
// are paired by their key values (a pair with other values counts as
// changed); without, both are taken as multisets of whole records. Values
// compare exactly for texts, integers and binary values, numbers by value
// (3 equals 3.0 and the decimal 3.00), dates and times by instant. Deleted
// records are left out and written-back values count. sampleLimit bounds
// the differing records kept of each sort (changed, only here, only in the
// reference).
CompareResult CompareRecords(const db::RecordData& reference, const db::RecordData& other,
                             const QStringList& keyColumns = {}, int sampleLimit = 5);

// Every result against the one at reference: matched by the key they all
// share, else as multisets. A missing result (null) gives no comparison.
QList<std::optional<CompareResult>> CompareWithReference(
    const QList<const db::RecordData*>& results, int reference, int sampleLimit = 5);

// "identical", or how the result differs, one finding a line (the counts,
// then the differing columns, then the sample records side by side).
QString DescribeComparison(const CompareResult& result);
