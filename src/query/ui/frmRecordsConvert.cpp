// The Records menu's conversions: the grid's selection made into a request,
// run behind the progress dialog.
#include "query/ui/frmRecords.h"

#include "app/ui/IsKeyDown.h"
#include "query/QuerySession.h"
#include "query/ui/dlgAsync.h"
#include "records/ConvertRequest.h"
#include "records/RecordsetModel.h"
#include "records/ui/GridSelection.h"

#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

void frmRecords::mnuCvt_Click(ConvertFormat format) {
    db::Recordset* shown = mModel->recordset();
    if (!shown || DataGrid->isHidden() || mSession->fetching())
        return;
    ConvertRequest request;
    request.format = format;
    request.askTable = IsKeyDown(VirtualKey::Shift);
    // Whole columns selected in the grid give the range.
    const QModelIndexList columns = DataGrid->selectionModel()->selectedColumns();
    for (const QModelIndex& c : columns) {
        request.firstColumn =
            request.firstColumn < 0 ? c.column() : std::min(request.firstColumn, c.column());
        request.lastColumn = std::max(request.lastColumn, c.column());
    }
    for (int row : mSelection->rows())
        request.bookmarks.append(mModel->bookmarkOfRow(row));

    dlgAsync& dialog = mProgress();
    ConvertProgress progress;
    progress.init = [&dialog](const QString& message, qint64 total) {
        dialog.InitProgress(message, static_cast<float>(total));
    };
    progress.advance = [&dialog](qint64 step) {
        return dialog.DoProgress(static_cast<float>(step));
    };
    progress.unload = [&dialog] { dialog.Unload(); };
    RunConversion(request, *shown, mModel->dialect(), progress);
}
