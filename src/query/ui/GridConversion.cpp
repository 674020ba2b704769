/*
 * Turns what a records grid has selected into a ConvertRequest and runs it with the progress
 * dialog behind three callbacks. The menu half builds one action per entry of the format table,
 * and each action hands its format to a callback supplied by the caller.
 */
#include "query/ui/GridConversion.h"

#include "app/ui/IsKeyDown.h"
#include "query/ui/dlgAsync.h"
#include "records/ConvertRequest.h"
#include "records/RecordsetModel.h"
#include "records/ui/GridSelection.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>

#include <algorithm>

void RunGridConversion(ConvertFormat format, QTableView& grid, const GridSelection& selection,
                       const RecordsetModel& model, dlgAsync& dialog) {
    db::Recordset* shown = model.recordset();
    if (!shown)
        return;
    ConvertRequest request;
    request.format = format;
    request.askTable = IsKeyDown(VirtualKey::Shift);
    // Whole columns selected in the grid give the range.
    const QModelIndexList columns = grid.selectionModel()->selectedColumns();
    for (const QModelIndex& c : columns) {
        // A negative firstColumn means no column has been taken yet. Columns 4 and then 2 give 4,
        // then 2, so the order of selection does not matter and columns lying between the selected
        // ones fall inside the range.
        request.firstColumn =
            request.firstColumn < 0 ? c.column() : std::min(request.firstColumn, c.column());
        request.lastColumn = std::max(request.lastColumn, c.column());
    }
    for (int row : selection.rows())
        request.bookmarks.append(model.bookmarkOfRow(row));

    ConvertProgress progress;
    progress.init = [&dialog](const QString& message, qint64 total) {
        dialog.InitProgress(message, static_cast<float>(total));
    };
    // DoProgress returns false once Cancel was pressed in this run, and that answer is passed on
    // to the conversion.
    progress.advance = [&dialog](qint64 step) {
        return dialog.DoProgress(static_cast<float>(step));
    };
    progress.unload = [&dialog] { dialog.Unload(); };
    RunConversion(request, *shown, model.dialect(), progress);
}

QList<QAction*> AddConversionItems(QMenu* menu, const std::function<void(ConvertFormat)>& convert) {
    QList<QAction*> items;
    int count = 0;
    const ConvertFormatInfo* formats = ConvertFormatTable(&count);
    for (int i = 0; i < count; ++i) {
        const ConvertFormatInfo& f = formats[i];
        if (f.format == ConvertFormat::Json)
            menu->addSeparator();
        QAction* a = menu->addAction(QString::fromLatin1(f.caption));
        a->setObjectName(QString::fromLatin1(f.objectName));
        const ConvertFormat format = f.format;
        // The lambda holds its own copies of convert and the format, since it runs long after this
        // function returned; with menu as the context, the connection ends with the menu.
        QObject::connect(a, &QAction::triggered, menu, [convert, format] { convert(format); });
        items.append(a);
    }
    return items;
}
