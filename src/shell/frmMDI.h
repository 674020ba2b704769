#pragma once

#include "app/TileLayout.h"
#include "app/ui/FrameHost.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPlainTextEdit;
class BrowserMenus;
class Sidebar;
class TagsSidebar;
class frmRecords;

// The program's one top-level window: the menu bar, the sidebar along its
// left edge and the area of the child windows (the SQL window and one
// Database window per connection). Child windows reach it through FrameHost
// only, so their own Window and Help menus behave like the frame's without
// knowing it.
class frmMDI : public QMainWindow, public FrameHost {
    Q_OBJECT
public:
    explicit frmMDI(QWidget* parent = nullptr);
    ~frmMDI() override;

    // Identifiers of the Database windows: 1, 2, 3 ... per run, never reused.
    int GetNextID() override;

    // The number of open Database windows: those loaded and not yet unloaded.
    int DBWindowCount() const;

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

    // Frame load: shows the one SQL window as the first child window.
    void Form_Load();

    // Runs the SQL window's selected text on every Database window, previewing
    // it first when asked; an empty selection only warns. The focus goes back
    // to the SQL window's editor.
    void DoSQL(bool preview);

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
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuDatabaseExecute = nullptr;
    QAction* mnuDatabasePreview = nullptr;
    QAction* mnuDatabaseConnect = nullptr;
    QAction* mnuEditWordWrap = nullptr;
    QAction* mnuEditVocabulary = nullptr;
    QAction* mnuNewInstance = nullptr;
    QAction* mnuWindowSidebar = nullptr;
    QAction* mnuWindowTileHoriz = nullptr;
    QAction* mnuWindowTileVert = nullptr;
    QAction* mnuHelpContents = nullptr;
    QAction* mnuHelpIndex = nullptr;
    QAction* mnuHelpShortcuts = nullptr;
    QAction* mnuHelpAbout = nullptr;

public slots:
    // The Connect command: the frame's menu and the start of the program.
    void mnuDatabaseConnect_Click();
    void mnuNewInstance_Click();
    void mnuWindowSidebar_Click();
    void mnuWindowTileHoriz_Click();
    void mnuWindowTileVert_Click();
    void mnuHelpContents_Click();
    void mnuHelpIndex_Click();
    void mnuHelpShortcuts_Click();
    void mnuHelpAbout_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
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
    void createMenus();
    void layoutClient();
    void tile(TileDirection direction);

    QWidget* mClient = nullptr;
    QMdiArea* mMdiArea = nullptr;
    QWidget* mSqlWindow = nullptr;
    // The Database window activated last, while it is loaded.
    QPointer<frmRecords> mLastDatabaseWindow;
    int mBoxWidth = 0;
    int mNextID = 0;
    QString mNewInstancePath;
    std::function<void()> mUnloadHook;
    bool mShowingChildMenus = false;
};

// The program's frame, or nullptr before it loads and after it unloads.
frmMDI* MDI();
