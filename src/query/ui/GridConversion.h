#pragma once

#include <QList>
#include <functional>

class GridSelection;
class QAction;
class QMenu;
class QTableView;
class RecordsetModel;
class dlgAsync;
enum class ConvertFormat;

// A Records menu conversion of what a records grid shows: the whole columns
// selected give the range, the selected records the rows (none: every
// record), Shift held asks for the table name; it runs behind the progress
// dialog (RunConversion).
void RunGridConversion(ConvertFormat format, QTableView& grid, const GridSelection& selection,
                       const RecordsetModel& model, dlgAsync& dialog);

// The Records menu's conversion items, in menu order (a separator before the
// further formats), each calling convert with its format.
QList<QAction*> AddConversionItems(QMenu* menu, const std::function<void(ConvertFormat)>& convert);
