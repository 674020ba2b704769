#pragma once

#include "query/ui/dlgAsync.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

class GridSelection;
class MergedRecords;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QTableView;
class RecordsDelegate;
class RecordsetModel;
enum class ConvertFormat;
namespace db {
class Recordset;
}

// "All Records Together": the records of every connection of a run in one
// read-only grid, a first column naming each record's connection. The grid
// is the Database window's (RecordsetModel over a recordset), shown as the
// records are put together; once all are in, its Records menu converts them
// as a Database window's Records menu does (the selection, or every record),
// and a header click sorts by that column, and Compare With compares them
// with the records of another such window (CompareRecords), say of an
// earlier run. A line above the grid names the connections left out for
// their columns. F1 opens the window's help page.
class frmMergedRecords : public QWidget {
    Q_OBJECT
public:
    // Takes the merge over and starts it; progress gives the conversions'
    // progress dialog.
    frmMergedRecords(std::unique_ptr<MergedRecords> merged, ProgressDialogSource progress,
                     QWidget* parent = nullptr);
    ~frmMergedRecords() override;

    MergedRecords* merged() const { return mMerged.get(); }
    // The recordset the grid shows (every record once finished).
    db::Recordset* recordset() const;
    RecordsetModel* model() const { return mModel; }
    bool finished() const;

    QMenuBar* menuBar = nullptr;
    QMenu* menuRecords = nullptr;
    QList<QAction*> mnuCvt;        // one per conversion, in the Records menu's order
    QMenu* menuCompare = nullptr;  // "Compare With": the other windows, by caption
    QPlainTextEdit* txtCompare = nullptr;
    QLabel* lblLeftOut = nullptr;
    QLabel* lblCount = nullptr;
    QTableView* DataGrid = nullptr;

    // The Records menu's conversions of the shown records.
    void mnuCvt_Click(ConvertFormat format);
    // The windows Compare With offers (the frame's other merged grids).
    void setCompareCandidates(std::function<QList<frmMergedRecords*>()> candidates) {
        mCandidates = std::move(candidates);
    }
    // Compares these records with those of reference (both all in) and
    // shows how they differ below the grid.
    void compareWith(const frmMergedRecords& reference);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showCount();
    void fillCompareMenu();
    void allIn();

    std::unique_ptr<MergedRecords> mMerged;
    ProgressDialogSource mProgress;
    RecordsetModel* mModel = nullptr;
    RecordsDelegate* mDelegate = nullptr;
    GridSelection* mSelection = nullptr;
    std::function<QList<frmMergedRecords*>()> mCandidates;
};
