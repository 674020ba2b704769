#pragma once

#include "app/TileLayout.h"
#include "app/ui/FrameHost.h"
#include "connections/ConnectLink.h"
#include "editor/SqlWindowLink.h"
#include "schema/ui/BrowserHost.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QKeySequence;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPlainTextEdit;
class BrowserMenus;
class Sidebar;
class TagsSidebar;
class dlgAsync;
class frmRecords;
class FanOutRun;
class frmFanOut;
class frmMergedRecords;

// The program's one top-level window: the menu bar, the sidebar along its
// left edge and the area of the child windows (the SQL window and one
// Database window per connection). Child windows reach it through FrameHost
// only, so their own Window and Help menus behave like the frame's without
// knowing it. It is the one place that knows every window: it keeps the list
// of the Database windows and hands each window and command what it reaches
// of the others (the Connect dialog its connect link, the SQL window its
// quoting dialect, the browser's commands the BrowserHost, the Text window
// and the tags sidebar the SQL window's inserter).
class frmMDI : public QMainWindow, public FrameHost, public BrowserHost {
    Q_OBJECT
public:
    explicit frmMDI(QWidget* parent = nullptr);
    ~frmMDI() override;

    // Identifiers of the Database windows: 1, 2, 3 ... per run, never reused.
    int GetNextID() override;

    // The number of open Database windows: those loaded and not yet unloaded.
    int DBWindowCount() const;

    // A new, unconnected Database window, counted from now until it unloads
    // and wired to the frame (the tags sidebar commits a typed tag value
    // before its substitution reads it). Connect opens and shows it.
    frmRecords* NewDatabaseWindow();
    // Every Database window, in the order the windows were loaded.
    QList<frmRecords*> databaseWindows() const { return mDatabaseWindows; }
    // The Connect dialog's connect: a new Database window connecting as asked.
    bool OpenDatabaseWindow(const ConnectRequest& request);
    // What the Connect dialog hands its connection to: OpenDatabaseWindow,
    // then the focus to the SQL window.
    ConnectLink connectLink();

    // Connect Group: opens every saved connection of the group at once, each
    // in a new Database window, under one progress ("12 of 40 connected",
    // Cancel), passwords from the keyring; the connections that did not open
    // are listed together in one Text window at the end. Returns how many
    // opened.
    int ConnectGroup(const QString& group);
    // Close Group: closes every Database window opened from a connection of
    // the group; returns how many closed.
    int CloseGroup(const QString& group);
    // The group a Database window was opened from; empty for none.
    static QString windowGroup(const frmRecords* window);
    static void setWindowGroup(frmRecords* window, const QString& group);
    // The work area's tabbed view: one tab a window instead of windows.
    bool tabbedView() const;
    void setTabbedView(bool tabbed);

    // Inserts text into the SQL window after its selection; the focus does
    // not move. Nothing while there is no SQL window.
    void InsertIntoSqlWindow(const QString& text);
    // The same as a function the other windows keep; it does nothing once
    // the frame is gone.
    SqlWindowInserter sqlWindowInserter();

    // FrameHost
    QWidget* frameWidget() override { return this; }
    void addChildWindow(QWidget* window, const char* subWindowName) override;
    void runFrameCommand(FrameCommand command) override;
    bool sidebarVisible() const override { return boxVisible(); }
    QPlainTextEdit* sqlEditor() const override;

    QMdiArea* mdiArea() const { return mMdiArea; }

    // The one SQL window, hosted as the first child window. The frame keeps a
    // pointer only; the child window owns it.
    QMdiSubWindow* setSqlWindow(QWidget* window);
    QWidget* sqlWindow() const { return mSqlWindow; }
    // Gives the focus to the SQL window, when there is one.
    void focusSqlWindow() override;

    // BrowserHost
    db::Connection* databaseConnection(int windowId) const override;
    db::SqlDialect databaseDialect(int windowId) const override;
    void reloadSchema(int windowId) override;
    ProgressRunner& progressRunner() override;
    // The frame's one progress dialog, which its windows' long work runs
    // under; made when first asked for, gone with the frame.
    dlgAsync& progressDialog();
    void insertIntoSqlWindow(const QString& text) override;

    // Frame load: shows the one SQL window as the first child window.
    void Form_Load();

    // Opens a database file (SQLite or Access, told by its content) in a new
    // Database window captioned with the file's name. A file that is not a
    // database is refused with a message and opens nothing. False then, and
    // when the connection fails.
    bool OpenDatabaseFile(const QString& path);

    // Runs the SQL window's selected text on every Database window, previewing
    // it first when asked; an empty selection only warns. The focus goes back
    // to the SQL window's editor.
    void DoSQL(bool preview);
    // Runs the statement at the SQL window's caret as DoSQL runs a selection
    // (Ctrl+Enter, Shift+Ctrl+Enter with the preview); without one it only
    // warns.
    void DoSQLAtCaret(bool preview);

    // Runs the selected text on every Database window at the same time, each
    // on its own connection, without a modal dialog; the outcome window lists
    // how each run ends. With preview the substituted text of every window is
    // shown first in one Text window.
    void DoSQLAtOnce(bool preview);
    // Cancels every run of the last DoSQLAtOnce still going.
    void CancelAtOnce();
    // The outcome window of the last run on every window (or of Compare), if open.
    frmFanOut* outcomeWindow() const;
    // Opens the outcome window over the records every Database window shows
    // now (after F5) and compares them.
    void CompareResults();
    // One grid of the records of every connection of the outcome window's
    // run (without one, of every Database window), with a column naming the
    // connection; the connections whose columns differ are left out.
    void ShowAllRecordsTogether();
    // The window ShowAllRecordsTogether last opened, if still open.
    frmMergedRecords* mergedWindow() const;

    // Before the tag substitution reads the tag's value: a value typed into
    // the sidebar's combo for it, not yet confirmed with Enter, is committed.
    void ConfirmTagValueSync(const QString& name);

    // The sidebar.
    Sidebar* box = nullptr;
    // Its tags list, value combo and buttons.
    TagsSidebar* tags = nullptr;
    bool boxVisible() const;
    void setBoxVisible(bool visible);
    // The sidebar's width in pixels; the splitter changes it.
    int boxWidth() const { return mBoxWidth; }
    void setBoxWidth(int width);

    // Appends the list of the open child windows to menu below a separator,
    // replacing the list it appended before. The frame's Window menu shows it;
    // a Database window's own Window menu can too.
    void updateWindowList(QMenu* menu) override;

    // Called once when the frame unloads, after every child window closed and
    // the progress dialog unloaded.
    void setUnloadHook(std::function<void()> hook) { mUnloadHook = std::move(hook); }

    // The program New Instance starts: the executable next to the program's
    // files. Tests point it elsewhere.
    QString newInstancePath() const;
    void setNewInstancePath(const QString& path) { mNewInstancePath = path; }

    // Menus of the bar.
    QMenu* menuFile = nullptr;
    QMenu* menuDatabase = nullptr;
    QMenu* menuEdit = nullptr;
    QMenu* menuWindow = nullptr;
    QMenu* menuHelp = nullptr;
    // Context menus, never shown in the bar: the browser's database, table and
    // field nodes, and the tags list.
    QMenu* menuPopupDatabase = nullptr;
    QMenu* menuPopupTable = nullptr;
    QMenu* menuPopupField = nullptr;
    QMenu* menuPopupTags = nullptr;
    // The items and commands of the browser's three menus.
    BrowserMenus* browserMenus = nullptr;

    // Menu items. Those whose command belongs to another window are disabled
    // until that window connects them.
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileOpenDatabase = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuDatabaseExecute = nullptr;
    QAction* mnuDatabasePreview = nullptr;
    QAction* mnuDatabaseExecuteStatement = nullptr;
    QAction* mnuDatabasePreviewStatement = nullptr;
    QAction* mnuDatabaseConnect = nullptr;
    QAction* mnuDatabaseConnectGroup = nullptr;
    QAction* mnuDatabaseExecuteAll = nullptr;
    QAction* mnuDatabasePreviewAll = nullptr;
    QAction* mnuDatabaseCancelAll = nullptr;
    QAction* mnuDatabaseCompare = nullptr;
    QAction* mnuDatabaseTogether = nullptr;
    QAction* mnuEditWordWrap = nullptr;
    QAction* mnuEditVocabulary = nullptr;
    QAction* mnuNewInstance = nullptr;
    QAction* mnuWindowSidebar = nullptr;
    QAction* mnuWindowTileHoriz = nullptr;
    QAction* mnuWindowTileVert = nullptr;
    QAction* mnuWindowTabbed = nullptr;
    QAction* mnuWindowCloseGroup = nullptr;
    QAction* mnuHelpContents = nullptr;
    QAction* mnuHelpIndex = nullptr;
    QAction* mnuHelpShortcuts = nullptr;
    QAction* mnuHelpAbout = nullptr;

public slots:
    // The Connect command: the frame's menu and the start of the program.
    void mnuDatabaseConnect_Click();
    // File > Open Database File: the file dialog, then OpenDatabaseFile.
    void mnuFileOpenDatabase_Click();
    void mnuNewInstance_Click();
    void mnuWindowSidebar_Click();
    void mnuWindowTileHoriz_Click();
    void mnuWindowTileVert_Click();
    void mnuDatabaseConnectGroup_Click();
    void mnuWindowCloseGroup_Click();
    void mnuWindowTabbed_Click();
    void mnuHelpContents_Click();
    void mnuHelpIndex_Click();
    void mnuHelpShortcuts_Click();
    void mnuHelpAbout_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Files dropped on the frame open as database files.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // While a Database window is the active child its menus replace the frame's.
    void mdiArea_SubWindowActivated(QMdiSubWindow* sub);
    void mnuFileExit_Click();
    void menuWindow_AboutToShow();
    void cmdCloseBox_Click();
    void menuEdit_AboutToShow();
    void mnuEditWordWrap_Click();
    void focusFirstDatabaseWindow();
    void focusBrowser();

private:
    // Ends the progress dialog's run and closes it (the frame unloads).
    void unloadProgressDialog();
    // Runs text on every Database window in load order; a failure asks
    // whether to go on while more windows follow.
    void runOnEveryWindow(const QString& text, bool preview);
    void createMenus();
    // The loaded Database window with this identifier, or nullptr.
    frmRecords* databaseWindow(int windowId) const;
    void layoutClient();
    void tile(TileDirection direction);
    // The shown child windows a tile or cascade places, topmost first.
    QList<QMdiSubWindow*> arrangedWindows() const;
    static void placeWindows(const QList<QMdiSubWindow*>& windows, const QList<QRect>& rects);
    void createFanOutItems();
    void createGroupItems();
    QAction* addGroupItem(QMenu* menu, const char* name, const QString& caption,
                          const QKeySequence& shortcut);
    // After a Database window connected (or a whole group did): tiles while
    // no window becomes a sliver, else cascades; switches to the tabbed view
    // from kTabbedViewAt Database windows on (TileLayout.h).
    void arrangeConnected();
    void cascade();
    // The work area's commands in a Database window's Window menu.
    void addWindowListItems(QMenu* menu);
    // A Database window's entry in the Window menu shows its grid colours.
    static void decorateWindowListItem(QAction* item, QMdiSubWindow* sub);
    void showOutcomeWindow(FanOutRun* run);

    QWidget* mClient = nullptr;
    QMdiArea* mMdiArea = nullptr;
    QWidget* mSqlWindow = nullptr;
    // The Database window activated last, while it is loaded.
    QPointer<frmRecords> mLastDatabaseWindow;
    // A window of its own, not a child: disabling the frame during a run
    // leaves its Cancel usable.
    QPointer<dlgAsync> mProgress;
    // The Database windows from their load to their unload, in load order.
    QList<frmRecords*> mDatabaseWindows;
    int mBoxWidth = 0;
    int mNextID = 0;
    QString mNewInstancePath;
    std::function<void()> mUnloadHook;
    bool mShowingChildMenus = false;
    QPointer<frmFanOut> mOutcomeWindow;
    QPointer<FanOutRun> mFanOutRun;
    // While Connect Group shows its windows: they are arranged once, at the end.
    bool mConnectingGroup = false;
    // The user turned the tabbed view off with kTabbedViewAt windows or more.
    bool mTabsDeclined = false;
    QPointer<frmMergedRecords> mMergedWindow;
    int mMergedNumber = 1;  // of the last merged grid opened while others were open
};

// The program's frame, or nullptr before it loads and after it unloads.
frmMDI* MDI();
