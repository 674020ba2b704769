#pragma once

#include <QList>
#include <QString>

class QAbstractItemModel;
class QModelIndex;

// Cells of the grid as text for the clipboard, as spreadsheets paste it:
// the rows of the cells' bounding box one a line, their cells separated by
// tabs (cells within the box that are not given stay empty), optionally
// under a first line of the column names. A cell shows its grid text (NULL
// as nothing); one holding a tab, a line break or a double quote is put in
// double quotes, with its quotes doubled.
QString CellsAsTabText(const QAbstractItemModel& model, const QList<QModelIndex>& cells,
                       bool withColumnNames);
