#pragma once

#include "app/ColorValue.h"
#include "query/History.h"
#include "query/QuerySession.h"
#include "query/StatusMessage.h"
#include "query/ui/dlgAsync.h"
#include "records/ui/frmBlobView.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCloseEvent;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimer;
class QToolButton;
class GridSelection;
class QKeyEvent;
class QLineEdit;
class RecordsDelegate;
enum class ConvertFormat;
class RecordEditor;
class RecordsetModel;
class frmBlobView;

// The background and text colours of a Database window's records grid, as the
// Connect dialog's colour sample shows them.
struct GridColours {
    quint32 back = SysColor::WindowBackground;
    quint32 fore = SysColor::WindowText;
};

// A Database window: the view of one query session (its connection, status,
// records and history). The Connect dialog creates one per connection and
// calls Connect; the frame runs SQL on every one of them through DoQueryTags,
// which the session runs and the window shows.
class frmRecords : public QWidget {
    Q_OBJECT
public:
    // progress gives the dialog the window's long work runs under.
    explicit frmRecords(ProgressDialogSource progress);
    ~frmRecords() override;

    // Opens the connection and shows the window with the grid in colours;
    // false when the attempt failed or was cancelled, in which case the window
    // has unloaded itself (it is deleted later: do not use it after false).
    bool Connect(const QString& cnStr, const QString& user, const QString& password,
                 const QString& caption, bool loadSchema, GridColours colours = {});
    // Connect's end for the session's connection opened elsewhere (Connect
    // Group opens many at once): shows the window as Connect does when
    // opened, else unloads it as a failed Connect does.
    bool ConnectOpened(bool opened, const QString& cnStr, const QString& caption, bool loadSchema,
                       GridColours colours = {});
    // The grid's colours once connected (the frame's Window menu shows them).
    std::optional<GridColours> colours() const { return mColours; }

    // Substitutes the tags of sql and runs it; true when the statement ran to
    // its end. position is -1 for a new statement, else the history position
    // being re-run.
    bool DoQueryTags(const QString& sql, bool preview, int position);

    // Public fields of the window.
    int ID = -1;

    // The window's menus, shown in the frame's bar while it is the active child.
    QList<QMenu*> childMenus() const;

    // State read by tests and by the tag substitution. Controls are found by
    // their object names.
    QuerySession* session() const { return mSession.get(); }
    const StatusState& status() const { return mSession->status(); }
    const History& history() const { return mSession->history(); }
    bool readOnly() const { return mSession->readOnly(); }
    bool asyncCapable() const { return mSession->asyncCapable(); }
    RecordsetModel* model() const { return mModel; }
    RecordEditor* editor() const { return mEditor; }

    // The key handling of the window; true when the key was a shortcut.
    bool HandleShortcut(int key, Qt::KeyboardModifiers shift, bool keyUp);

    void SetStatus(const QString& text, quint32 colour, bool append, bool expand,
                   bool errorsButton);

signals:
    // The window unloaded: its connection closed, after a failed Connect or
    // when it closes. The frame, which keeps the list of the Database
    // windows, drops it from there.
    void unloaded();

public slots:
    void cmdReconnect_Click();
    void cmdCnErrors_Click();
    void cmdProperties_Click();
    void cmdRequery_Click();
    void cmdRequeryTags_Click();
    void cmdHistoryBack_Click();
    void cmdHistoryForward_Click();
    void cmdHistoryForwardTags_Click();
    void chkRecords_Click();
    void chkLock_Click();
    // Editing records.
    void cmdAccept_Click();
    void cmdReject_Click();
    void mnuBLOBSave_Click() { TransferBlob(false); }
    void mnuBLOBLoad_Click() { TransferBlob(true); }
    void mnuBLOBNull_Click();

    // The Records menu's conversions of the shown records.
    void mnuCvt_Click(ConvertFormat format);

    // The grid's commands (frmRecordsGrid.cpp). Sorting is by a column (the
    // current cell's from the menu and keys, the clicked one from the
    // header's menu); -1 takes the current cell's.
    void mnuSort_Click(Qt::SortOrder order, int column = -1);
    void mnuSortOriginal_Click();
    // Shows the quick filter box and gives it the focus.
    void mnuFilter_Click();
    // The box's text filters the records as it is typed; an empty one shows them all.
    void ApplyFilter(const QString& text);
    // Asks for a text and makes the next cell that shows it current.
    void mnuFind_Click();
    // The next (or previous) cell showing the last text found, round past the end.
    void FindAgain(bool backward);
    // The selected cells to the clipboard as tab-separated lines, optionally
    // under the column names; one cell alone is copied as its text.
    void CopyCells(bool withColumnNames);

public:
    // The grid's own keys (F1, F2, F3, F4, F7, Ctrl+A, Delete, the context-menu
    // key); true when the key was one of them and is consumed.
    bool GridKey(int key, Qt::KeyboardModifiers shift, bool keyUp);
    // How long a cancel of a fetch may go unanswered before the strip offers
    // to abandon the connection; tests shorten it.
    void setFetchAbandonDelay(int milliseconds);
    // The BIG view of a binary value last opened by F3, if still open.
    frmBlobView* blobView() const { return mBlobView; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void cboCatalog_Click();
    void lblWarning_DblClick();
    void menuWindow_AboutToShow();
    void mnuHistorical_Click(QAction* item);

private:
    // Controls, named as the window shows them.
    QPushButton* chkRecords = nullptr;
    QToolButton* chkLock = nullptr;
    QToolButton* cmdAccept = nullptr;
    QToolButton* cmdReject = nullptr;
    QToolButton* cmdHistoryBack = nullptr;
    QToolButton* cmdHistoryForward = nullptr;
    QToolButton* cmdHistoryForwardTags = nullptr;
    QToolButton* cmdRequery = nullptr;
    QToolButton* cmdRequeryTags = nullptr;
    QToolButton* cmdProperties = nullptr;
    QLabel* lblTimer = nullptr;
    QComboBox* cboCatalog = nullptr;
    QToolButton* cmdReconnect = nullptr;
    QPlainTextEdit* txtStatus = nullptr;
    QToolButton* cmdCnErrors = nullptr;
    QLabel* lblWarning = nullptr;
    QTableView* DataGrid = nullptr;
    // The progress strip under the grid while the records arrive.
    QFrame* fraFetch = nullptr;
    QLabel* lblFetch = nullptr;
    QLabel* lblFetchTime = nullptr;
    QPushButton* cmdFetchCancel = nullptr;
    QPushButton* cmdFetchAbandon = nullptr;  // offered when a cancel goes unanswered

    QMenu* menuRecords = nullptr;
    QMenu* menuWindow = nullptr;
    QMenu* menuHelp = nullptr;
    QMenu* menuBLOB = nullptr;
    QMenu* menuHistory = nullptr;
    QAction* mnuWindowSidebar = nullptr;
    QAction* mnuBLOBSave = nullptr;
    QAction* mnuBLOBLoad = nullptr;
    QAction* mnuBLOBNull = nullptr;
    QList<QAction*> mnuHistorical;   // eight items, indexed 0 to 7
    QList<QAction*> mnuCvt;          // the seven conversions, then the further formats
    QLineEdit* txtFilter = nullptr;  // the quick filter box, shown above the grid
    QString mFindText;               // what Find last looked for

    void createControls();
    // While the records arrive (frmRecordsFetch.cpp): the strip, the
    // commands that wait for every record, Esc, and the commands that end
    // the fetch before they run.
    void createFetchStrip();
    QList<QAction*> waitingCommands() const;
    // The commands that need every record wait (disabled, saying why) or not.
    void waitForEveryRecord(bool waiting);
    void showFetchBegan();
    void showFetchEnded();
    void showFetchTime();
    void cancelFetch();
    void abandonFetch();
    // The key is the Esc that cancels the fetch.
    bool cancelKey(QObject* watched, QKeyEvent* key);
    // While a fetch is waited for, command runs once it has ended (the
    // fetch is cancelled); true when it was put off.
    bool putOffWhileFetching(std::function<void()> command);
    // The close waits for the fetch to end (cancelled); true when it does.
    bool closeWhileFetching(QCloseEvent* event);
    void createMenus();
    // The Records menu's grid commands and the column header's menu.
    void createGridCommands();
    void showHeaderMenu(const QPoint& pos);
    // Sorts or filters, keeping the current record current and the column widths.
    void reorderKeepingCurrent(const std::function<void()>& reorder);
    void showFilterCount();
    // Esc in the filter box: the filter is cleared and the grid has the focus.
    void clearFilter();
    // Ctrl+C and Ctrl+Shift+C in the grid itself; true when consumed.
    bool GridCommandKey(int key, Qt::KeyboardModifiers shift, bool check);
    void installKeyPreview(QWidget* widget);
    void Form_Resize();
    void Form_Unload();
    void setGridTop(int twips);

    bool OpenConnection();
    // The catalog list of the open connection; none when it cannot be read.
    void ShowCatalogs();
    bool ShowConnected(bool ok, const QString& cnStr, const QString& caption, bool loadSchema,
                       GridColours colours);
    void FocusResults();
    void ShowProperties();
    // The grid's colours, given to the SQL window's editor too when it is
    // the connect that sets them (a changed palette leaves the editor to the
    // window that last connected).
    void applyColours(quint32 back, quint32 fore, bool toSqlEditor);

    // What the session reports, shown.
    void connectSession();
    void showStatus(bool expand, bool errorsButton);
    void ShowElapsed(qint64 milliseconds);
    // The records the grid model was just given, all fetched.
    void ShowRecordset();
    // The records of a running statement, shown in the grid as they arrive
    // (the model was just given them).
    void ShowArrivingRecords();
    void sizeArrivingColumns();
    void detachResults();
    void EnableResults(bool on);
    void ShowEditButtons(bool visible);
    void TransferBlob(bool load);
    // The cell editor open in the grid, if any.
    QLineEdit* cellEditor() const;
    // Ends the cell edit in progress: the editor's text goes into the row.
    void endCellEdit();
    void deleteSelectedRecords();
    void showBlobMenu(const QPoint& globalRightTop);
    void showBigView();
    void showBigEdit();
    void gridCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void cellEditClosed();
    void connectEditing();
    // Widths from the first and the last rows, but for the columns the user
    // resized; widenOnly keeps every width that is wider already.
    void sizeColumns(bool widenOnly = false);
    int measureColumn(int column, const QList<int>& rows) const;
    void GoHistory(int offset, bool resubstitute);
    void UpdateHistoryButtons();
    void ShowHistoryMenu(bool forward);
    // Tells the tag substitution what the grid shows and which rows are chosen.
    void prepareTagSource();

    ProgressDialogSource mProgress;
    std::unique_ptr<QuerySession> mSession;
    // The grid's colours as stored, so that those following the desktop's
    // palette follow it when it changes; empty until connected.
    std::optional<GridColours> mColours;
    bool mCatalogGuard = false;
    bool mUnloaded = false;
    int mGridTop = 840;
    RecordsetModel* mModel = nullptr;
    RecordEditor* mEditor = nullptr;
    GridSelection* mSelection = nullptr;
    RecordsDelegate* mDelegate = nullptr;
    QPointer<frmBlobView> mBlobView;
    bool mReturningToPending = false;  // the grid goes back to a row that failed to write
    bool mSizedArriving = false;       // the columns were sized on the first rows that arrived
    int mMeasuredRows = 0;             // the first rows that arrived measured so far
    bool mSizingColumns = false;       // the widths being set are the window's own
    QSet<int> mUserSized;              // columns the user has resized since the records came
    bool mFetchCancelled = false;      // Cancel or Esc in the strip
    QTimer* mFetchClock = nullptr;     // the strip's elapsed time
    QTimer* mAbandonOffer = nullptr;   // started by the strip's Cancel, offers Abandon
};
