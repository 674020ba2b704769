// The Records menu's conversions: the grid's selection made into a request,
// run behind the progress dialog.
#include "query/ui/frmRecords.h"

#include "query/QuerySession.h"
#include "query/ui/GridConversion.h"
#include "records/RecordsetModel.h"

#include <QTableView>

void frmRecords::mnuCvt_Click(ConvertFormat format) {
    if (!mModel->recordset() || DataGrid->isHidden() || mSession->fetching())
        return;
    RunGridConversion(format, *DataGrid, *mSelection, *mModel, mProgress());
}
