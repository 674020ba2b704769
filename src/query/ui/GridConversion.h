#pragma once

class GridSelection;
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
