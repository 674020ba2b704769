/*
 * Builds the text from the distinct rows and columns of the given cells, sorted upwards, whatever
 * order the cells came in. Each pair of such a row and column is then looked up in the set of
 * given cells, and a pair not in it leaves an empty field, so every line has the same number of
 * tabs. A row without a given cell gets no line: cells in rows 2 and 5 make two lines.
 */
#include "records/CellsText.h"

#include "records/RecordsetModel.h"

#include <QAbstractItemModel>
#include <QSet>
#include <algorithm>

namespace {

QString quoted(const QString& text) {
    if (!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('"')))
        return text;
    // The inner quotes are doubled before the outer ones go on, or those would be doubled too.
    QString q = text;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

}  // namespace

QString CellsAsTabText(const QAbstractItemModel& model, const QList<QModelIndex>& cells,
                       bool withColumnNames) {
    if (cells.isEmpty())
        return {};
    QList<int> rows, columns;
    QSet<QPair<int, int>> given;
    for (const QModelIndex& c : cells) {
        rows.append(c.row());
        columns.append(c.column());
        given.insert({c.row(), c.column()});
    }
    // std::unique drops only neighbouring duplicates, so the sort must come first.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    QStringList lines;
    if (withColumnNames) {
        QStringList names;
        for (int col : columns)
            names.append(quoted(model.headerData(col, Qt::Horizontal).toString()));
        lines.append(names.join(QLatin1Char('\t')));
    }
    for (int row : rows) {
        QStringList fields;
        for (int col : columns) {
            const QModelIndex index = model.index(row, col);
            const bool shown =
                given.contains({row, col}) && !index.data(RecordsetModel::IsNullRole).toBool();
            fields.append(shown ? quoted(index.data().toString()) : QString());
        }
        lines.append(fields.join(QLatin1Char('\t')));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
