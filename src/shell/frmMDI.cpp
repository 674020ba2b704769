/*
 * Runs the main window: an SQL window and any number of Database windows as children of a window
 * area, with a sidebar beside it. The constructor builds the sidebar, area and menus; Form_Load
 * then hosts the SQL window, and setSqlWindow wires and enables the menu items that depend on it.
 * A run passes the SQL window's text to the Database windows through runOnEveryWindow. These
 * windows are kept in mDatabaseWindows, which NewDatabaseWindow adds to and each window's unloaded
 * signal takes from. Running SQL and closing the frame both wait for a fetch in progress to end.
 */
#include "shell/frmMDI.h"

#include "app/AppError.h"
#include "app/AppGlobals.h"
#include "app/FirstFrameGeometry.h"
#include "app/HelpText.h"
#include "app/MessageBoxes.h"
#include "app/Prompter.h"
#include "app/ui/Help.h"
#include "connections/ui/dlgConnect.h"
#include "db/SqlDialect.h"
#include "editor/SqlText.h"
#include "editor/ui/frmMain.h"
#include "query/FetchWaits.h"
#include "query/QuerySession.h"
#include "query/ui/dlgAsync.h"
#include "query/ui/frmRecords.h"
#include "schema/VocabularyEditor.h"
#include "schema/ui/BrowserMenus.h"
#include "schema/ui/SchemaBrowser.h"
#include "shell/Sidebar.h"
#include "shell/dlgAbout.h"
#include "tags/TagStore.h"
#include "tags/ui/TagsSidebar.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

namespace {

// The frame that MDI() hands out: set by the constructor, cleared by the destructor, and null when
// no frame exists, so callers of MDI() must allow for that.
frmMDI* gFrame = nullptr;

// Without a bar the menu becomes a popup owned by owner. The accessible name is the caption
// without its mnemonic mark, so "&File" is read as "File".
QMenu* addMenu(QMenuBar* bar, QWidget* owner, const char* name, const QString& caption) {
    auto* menu = bar ? bar->addMenu(caption) : new QMenu(caption, owner);
    menu->setObjectName(QLatin1String(name));
    menu->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    return menu;
}

QAction* addItem(QMenu* menu, const char* name, const QString& caption,
                 const QKeySequence& shortcut = {}, bool enabled = true) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    item->setShortcut(shortcut);
    item->setEnabled(enabled);
    return item;
}

}  // namespace

frmMDI* MDI() {
    return gFrame;
}

// The order matters: the sidebar's widgets and the popup menus must exist before BrowserMenus and
// TagsSidebar are given them, so createMenus runs between the two steps.
frmMDI::frmMDI(QWidget* parent) : QMainWindow(parent) {
    gFrame = this;
    setFrameHost(this);
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(AppTitle());
    setAccessibleName(AppTitle());

    // The sidebar and the child window area share the client area; the
    // sidebar keeps its own width and the area takes the rest, like a picture
    // box aligned to the frame's left edge.
    mClient = new QWidget(this);
    mClient->setObjectName(QStringLiteral("client"));
    mClient->setAccessibleName(QStringLiteral("Client area"));
    // layoutClient places the sidebar and the area by hand, with no Qt layout, so the frame must
    // hear of each resize of this widget.
    mClient->installEventFilter(this);
    setCentralWidget(mClient);

    box = new Sidebar(mClient);
    mBoxWidth = box->width();
    connect(box, &Sidebar::widthRequested, this, &frmMDI::setBoxWidth);
    connect(box->cmdCloseBox, &QToolButton::clicked, this, &frmMDI::cmdCloseBox_Click);

    mMdiArea = new QMdiArea(mClient);
    mMdiArea->setObjectName(QStringLiteral("mdiArea"));
    mMdiArea->setAccessibleName(QStringLiteral("Windows"));

    createMenus();
    browserMenus = new BrowserMenus(box->trvBrowser, menuPopupDatabase, menuPopupTable,
                                    menuPopupField, *this, this);
    tags = new TagsSidebar(
        {box->lsvTags, box->cboTagValue, box->cmdAddTag, box->cmdRemoveTag, menuPopupTags},
        tagStore(), sqlWindowInserter(), this);
    // No size hint here: it would measure text before the font configuration
    // is read (see Startup.cpp); the minimum size set is enough.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(FirstFrameGeometry(screen->availableGeometry(), minimumSize()));
    else
        resize(1000, 700);
    connect(mMdiArea, &QMdiArea::subWindowActivated, this, &frmMDI::mdiArea_SubWindowActivated);

    connect(mnuDatabaseConnect, &QAction::triggered, this, &frmMDI::mnuDatabaseConnect_Click);
    mnuDatabaseConnect->setEnabled(true);
    // Database files dropped anywhere on the frame open (dropEvent).
    setAcceptDrops(true);

    // Frame load: the SQL window is hosted here through setSqlWindow. The
    // Connect command that follows must be queued until the frame is shown,
    // so the Connect dialog opens over a painted frame.
}

frmMDI::~frmMDI() {
    // QWidget's destructor hides the child windows after this one has run, and
    // the window area then reports each change of the active window: the
    // frame's handlers must be gone by then.
    disconnect(mMdiArea, nullptr, this, nullptr);
    // A newer frame may have taken over these two registrations, so each is cleared only if it
    // still names this one.
    if (gFrame == this)
        gFrame = nullptr;
    if (frameHost() == this)
        setFrameHost(nullptr);
    // The progress dialog is made without a parent, so no other widget deletes it and the frame
    // has to do so itself.
    unloadProgressDialog();
    // The windows outliving this part of the frame (until QWidget's
    // destructor deletes them) no longer reach it.
    if (auto* sql = qobject_cast<frmMain*>(mSqlWindow))
        sql->setDialectSource({});
    // The unloaded handler would edit mDatabaseWindows, a member already destroyed by then, and
    // the confirm callback would call into the frame.
    for (frmRecords* window : std::as_const(mDatabaseWindows)) {
        window->disconnect(this);
        window->session()->setTagValueConfirm({});
    }
}

void frmMDI::ConfirmTagValueSync(const QString& name) {
    tags->ConfirmTagValueSync(name);
}

// New windows go to the end of the list, so its order is the order of loading. The progress dialog
// is handed over as a function, and so is not made before the window asks for it.
frmRecords* frmMDI::NewDatabaseWindow() {
    auto* window = new frmRecords([this]() -> dlgAsync& { return progressDialog(); });
    mDatabaseWindows.append(window);
    connect(window, &frmRecords::unloaded, this,
            [this, window] { mDatabaseWindows.removeAll(window); });
    window->session()->setTagValueConfirm([this](const QString& key) { ConfirmTagValueSync(key); });
    return window;
}

bool frmMDI::OpenDatabaseWindow(const ConnectRequest& request) {
    // Each connection opens in a new Database window, with the colours of
    // the Connect dialog's colour sample.
    frmRecords* window = NewDatabaseWindow();
    // Close Group finds the window by the group of the connection it opened.
    setWindowGroup(window, request.group);
    // The result is Connect's own and goes back to the caller; the window is already in
    // mDatabaseWindows by now, whether or not the connection succeeds.
    return window->Connect(request.cnStr, request.user, request.password, request.caption,
                           request.loadSchema, {request.backColor, request.foreColor});
}

// These functions hold the frame by a plain pointer, so the link must not be used after the frame
// is gone. Through it the Connect dialog can open windows, return the focus and show progress.
ConnectLink frmMDI::connectLink() {
    return {[this](const ConnectRequest& request) { return OpenDatabaseWindow(request); },
            [this] { focusSqlWindow(); }, [this]() -> ProgressRunner& { return progressDialog(); }};
}

// Calls InsertText and nothing more; insertIntoSqlWindow, whose name differs only in the case of
// its first letter, also moves the focus to the editor. With no SQL window hosted, both do
// nothing.
void frmMDI::InsertIntoSqlWindow(const QString& text) {
    if (auto* sql = qobject_cast<frmMain*>(mSqlWindow))
        sql->InsertText(text);
}

// The function may outlive the frame: the QPointer turns null when the frame is destroyed, and the
// text is then dropped.
SqlWindowInserter frmMDI::sqlWindowInserter() {
    return [frame = QPointer<frmMDI>(this)](const QString& text) {
        if (frame)
            frame->InsertIntoSqlWindow(text);
    };
}

// Looks through the listed windows for the ID; null when none has it, as after the window has
// unloaded. The three methods below pass that on as no connection, a default dialect or no reload.
frmRecords* frmMDI::databaseWindow(int windowId) const {
    for (frmRecords* window : mDatabaseWindows) {
        if (window->ID == windowId)
            return window;
    }
    return nullptr;
}

db::Connection* frmMDI::databaseConnection(int windowId) const {
    const frmRecords* window = databaseWindow(windowId);
    return window ? window->session()->connection() : nullptr;
}

db::SqlDialect frmMDI::databaseDialect(int windowId) const {
    const frmRecords* window = databaseWindow(windowId);
    return window ? window->session()->dialect() : db::SqlDialect();
}

void frmMDI::reloadSchema(int windowId) {
    if (frmRecords* window = databaseWindow(windowId))
        window->session()->ReloadSchema();
}

ProgressRunner& frmMDI::progressRunner() {
    return progressDialog();
}

// Runs from closeEvent and again from the destructor. Deleting the dialog clears mProgress, so the
// second call finds nothing to do unless progressDialog has made a new one in between.
void frmMDI::unloadProgressDialog() {
    if (!mProgress)
        return;
    mProgress->Unload();
    delete mProgress.data();
}

dlgAsync& frmMDI::progressDialog() {
    // Made when first needed: the start-up shows no progress.
    if (!mProgress)
        mProgress = new dlgAsync;
    return *mProgress;
}

void frmMDI::insertIntoSqlWindow(const QString& text) {
    auto* sql = qobject_cast<frmMain*>(mSqlWindow);
    if (!sql)
        return;
    sql->InsertText(text);
    // The window is made active before its editor takes the focus, since focusSqlWindow ends by
    // focusing the window itself and could take the focus away again.
    focusSqlWindow();
    sql->txtQuery()->setFocus();
}

// Items passed false here act on the SQL window and stay grey until setSqlWindow connects and
// enables them; the exception is mnuDatabaseConnect, which the constructor enables. The menus are
// kept as members because mdiArea_SubWindowActivated takes them off the bar and puts them back.
void frmMDI::createMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    bar->setAccessibleName(QStringLiteral("Menu bar"));

    menuFile = addMenu(bar, this, "menuFile", QStringLiteral("&File"));
    mnuFileNew = addItem(menuFile, "mnuFileNew", QStringLiteral("&New"),
                         QKeySequence(Qt::CTRL | Qt::Key_N), false);
    mnuFileOpen = addItem(menuFile, "mnuFileOpen", QStringLiteral("&Open..."),
                          QKeySequence(Qt::CTRL | Qt::Key_O), false);
    mnuFileOpenDatabase =
        addItem(menuFile, "mnuFileOpenDatabase", QStringLiteral("Open &Database File..."),
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    connect(mnuFileOpenDatabase, &QAction::triggered, this, &frmMDI::mnuFileOpenDatabase_Click);
    mnuFileSave = addItem(menuFile, "mnuFileSave", QStringLiteral("&Save"),
                          QKeySequence(Qt::CTRL | Qt::Key_S), false);
    mnuFileSaveAs = addItem(menuFile, "mnuFileSaveAs", QStringLiteral("Save &As..."), {}, false);
    menuFile->addSeparator();
    mnuFileExit = addItem(menuFile, "mnuFileExit", QStringLiteral("E&xit"));
    connect(mnuFileExit, &QAction::triggered, this, &frmMDI::mnuFileExit_Click);

    menuDatabase = addMenu(bar, this, "menuDatabase", QStringLiteral("&Database"));
    mnuDatabaseExecute = addItem(menuDatabase, "mnuDatabaseExecute", QStringLiteral("&Execute SQL"),
                                 QKeySequence(Qt::Key_F5), false);
    mnuDatabasePreview = addItem(menuDatabase, "mnuDatabasePreview", QStringLiteral("&Preview SQL"),
                                 QKeySequence(Qt::SHIFT | Qt::Key_F5), false);
    mnuDatabaseExecuteStatement =
        addItem(menuDatabase, "mnuDatabaseExecuteStatement", QStringLiteral("Execute &Statement"),
                QKeySequence(Qt::CTRL | Qt::Key_Return), false);
    mnuDatabasePreviewStatement =
        addItem(menuDatabase, "mnuDatabasePreviewStatement", QStringLiteral("Preview S&tatement"),
                QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Return), false);
    createFanOutItems();
    menuDatabase->addSeparator();
    mnuDatabaseConnect =
        addItem(menuDatabase, "mnuDatabaseConnect", QStringLiteral("&Connect..."), {}, false);

    menuEdit = addMenu(bar, this, "menuEdit", QStringLiteral("&Edit"));
    mnuEditWordWrap = addItem(menuEdit, "mnuEditWordWrap", QStringLiteral("&Word Wrap"),
                              QKeySequence(Qt::CTRL | Qt::Key_W), false);
    mnuEditWordWrap->setCheckable(true);
    menuEdit->addSeparator();
    mnuEditVocabulary = addItem(menuEdit, "mnuEditVocabulary", QStringLiteral("&Vocabulary..."));
    connect(mnuEditVocabulary, &QAction::triggered, this, [] { EditVocabulary(); });

    menuWindow = addMenu(bar, this, "menuWindow", QStringLiteral("&Window"));
    mnuNewInstance = addItem(menuWindow, "mnuNewInstance", QStringLiteral("&New Instance"));
    mnuWindowSidebar = addItem(menuWindow, "mnuWindowSidebar", QStringLiteral("&Sidebar"),
                               QKeySequence(Qt::Key_F8));
    mnuWindowSidebar->setCheckable(true);
    mnuWindowSidebar->setChecked(true);
    menuWindow->addSeparator();
    mnuWindowTileHoriz =
        addItem(menuWindow, "mnuWindowTileHoriz", QStringLiteral("Tile &Horizontally"));
    mnuWindowTileVert =
        addItem(menuWindow, "mnuWindowTileVert", QStringLiteral("Tile &Vertically"));
    connect(menuWindow, &QMenu::aboutToShow, this, &frmMDI::menuWindow_AboutToShow);
    connect(mnuNewInstance, &QAction::triggered, this, &frmMDI::mnuNewInstance_Click);
    connect(mnuWindowSidebar, &QAction::triggered, this, &frmMDI::mnuWindowSidebar_Click);
    connect(mnuWindowTileHoriz, &QAction::triggered, this, &frmMDI::mnuWindowTileHoriz_Click);
    connect(mnuWindowTileVert, &QAction::triggered, this, &frmMDI::mnuWindowTileVert_Click);
    createGroupItems();

    menuHelp = addMenu(bar, this, "menuHelp", QStringLiteral("&Help"));
    mnuHelpContents = addItem(menuHelp, "mnuHelpContents", QStringLiteral("&Contents"));
    mnuHelpIndex = addItem(menuHelp, "mnuHelpIndex", QStringLiteral("&Index"));
    menuHelp->addSeparator();
    mnuHelpShortcuts = addItem(menuHelp, "mnuHelpShortcuts", QStringLiteral("&Keyboard Shortcuts"));
    menuHelp->addSeparator();
    mnuHelpAbout = addItem(menuHelp, "mnuHelpAbout", QStringLiteral("&About Dorvex"));
    connect(mnuHelpContents, &QAction::triggered, this, &frmMDI::mnuHelpContents_Click);
    connect(mnuHelpIndex, &QAction::triggered, this, &frmMDI::mnuHelpIndex_Click);
    connect(mnuHelpShortcuts, &QAction::triggered, this, &frmMDI::mnuHelpShortcuts_Click);
    connect(mnuHelpAbout, &QAction::triggered, this, &frmMDI::mnuHelpAbout_Click);

    menuPopupDatabase = addMenu(nullptr, this, "menuPopupDatabase", QStringLiteral("Database"));
    menuPopupTable = addMenu(nullptr, this, "menuPopupTable", QStringLiteral("Table"));
    menuPopupField = addMenu(nullptr, this, "menuPopupField", QStringLiteral("Field"));
    menuPopupTags = addMenu(nullptr, this, "menuPopupTags", QStringLiteral("Tags"));
}

int frmMDI::GetNextID() {
    return ++mNextID;
}

int frmMDI::DBWindowCount() const {
    return int(mDatabaseWindows.size());
}

void frmMDI::addChildWindow(QWidget* window, const char* subWindowName) {
    QMdiSubWindow* sub = mMdiArea->addSubWindow(window);
    sub->setObjectName(QLatin1String(subWindowName));
    sub->setWindowIcon(window->windowIcon());
    sub->show();
}

void frmMDI::runFrameCommand(FrameCommand command) {
    switch (command) {
        case FrameCommand::NewInstance:
            mnuNewInstance_Click();
            break;
        case FrameCommand::Sidebar:
            mnuWindowSidebar_Click();
            break;
        case FrameCommand::TileHorizontally:
            mnuWindowTileHoriz_Click();
            break;
        case FrameCommand::TileVertically:
            mnuWindowTileVert_Click();
            break;
        case FrameCommand::HelpContents:
            mnuHelpContents_Click();
            break;
        case FrameCommand::HelpIndex:
            mnuHelpIndex_Click();
            break;
        case FrameCommand::HelpShortcuts:
            mnuHelpShortcuts_Click();
            break;
        case FrameCommand::HelpAbout:
            mnuHelpAbout_Click();
            break;
        case FrameCommand::ArrangeConnected:
            arrangeConnected();
            break;
    }
}

QPlainTextEdit* frmMDI::sqlEditor() const {
    auto* sql = qobject_cast<frmMain*>(mSqlWindow);
    return sql ? sql->txtQuery() : nullptr;
}

// Takes any widget, but the wiring is done only for a frmMain; another widget is hosted and shown
// with the SQL items left disabled. Call it once for a frame: each call connects the menu items
// anew, and a second would make one click run twice.
QMdiSubWindow* frmMDI::setSqlWindow(QWidget* window) {
    mSqlWindow = window;
    QMdiSubWindow* sub = mMdiArea->addSubWindow(window);
    if (auto* sql = qobject_cast<frmMain*>(window)) {
        // The SQL window's text goes to every Database window; its quoting
        // follows the one the user worked in last, where he reads the results.
        sql->setDialectSource([this] {
            // Looked up at each call, so the answer follows mLastDatabaseWindow as
            // mdiArea_SubWindowActivated changes it; with no window or no session it is the
            // default dialect.
            const QuerySession* session =
                mLastDatabaseWindow ? mLastDatabaseWindow->session() : nullptr;
            return session ? session->dialect() : db::SqlDialect();
        });
        // The SQL window's commands in the frame's menus.
        connect(mnuFileNew, &QAction::triggered, sql, &frmMain::cmdNew_Click);
        connect(mnuFileOpen, &QAction::triggered, sql, &frmMain::cmdOpen_Click);
        connect(mnuFileSave, &QAction::triggered, sql, &frmMain::cmdSave_Click);
        connect(mnuFileSaveAs, &QAction::triggered, sql, &frmMain::cmdSaveAs_Click);
        connect(mnuDatabaseExecute, &QAction::triggered, this, [this] { DoSQL(false); });
        connect(mnuDatabasePreview, &QAction::triggered, this, [this] { DoSQL(true); });
        connect(mnuDatabaseExecuteStatement, &QAction::triggered, this,
                [this] { DoSQLAtCaret(false); });
        connect(mnuDatabasePreviewStatement, &QAction::triggered, this,
                [this] { DoSQLAtCaret(true); });
        connect(sql, &frmMain::executeStatementRequested, this, &frmMDI::DoSQLAtCaret);
        connect(menuEdit, &QMenu::aboutToShow, this, &frmMDI::menuEdit_AboutToShow);
        connect(mnuEditWordWrap, &QAction::triggered, this, &frmMDI::mnuEditWordWrap_Click);
        connect(sql, &frmMain::executeRequested, this, &frmMDI::DoSQL);
        connect(sql, &frmMain::focusDatabaseWindowRequested, this,
                &frmMDI::focusFirstDatabaseWindow);
        connect(sql, &frmMain::focusBrowserRequested, this, &frmMDI::focusBrowser);
        for (QAction* item :
             {mnuFileNew, mnuFileOpen, mnuFileSave, mnuFileSaveAs, mnuDatabaseExecute,
              mnuDatabasePreview, mnuDatabaseExecuteStatement, mnuDatabasePreviewStatement,
              mnuDatabaseExecuteAll, mnuDatabasePreviewAll, mnuDatabaseCompare, mnuEditWordWrap})
            item->setEnabled(true);
        // Where the platform gives the sub-window's Close item Ctrl+W, it
        // would take the key from Word Wrap; the SQL window never closes alone.
        if (QMenu* system = sub->systemMenu()) {
            for (QAction* item : system->actions()) {
                // Only the clashing key is taken out: an item with Ctrl+F4 and Ctrl+W keeps
                // Ctrl+F4, and one without Ctrl+W is not touched.
                QList<QKeySequence> keys = item->shortcuts();
                if (keys.removeAll(mnuEditWordWrap->shortcut()) > 0)
                    item->setShortcuts(keys);
            }
        }
    }
    window->show();
    return sub;
}

void frmMDI::Form_Load() {
    if (!mSqlWindow)
        setSqlWindow(new frmMain);
    // The SQL window starts filling the child area; start-up then runs the
    // Connect command once the frame is painted.
    tile(TileDirection::Horizontal);
}

void frmMDI::DoSQL(bool preview) {
    // Running again while a window's records arrive: that fetch ends first.
    if (FetchWaits::active()) {
        // The call is put off and starts over after the waits, so the selection is read as it
        // stands then, and this check is made again.
        FetchWaits::afterWaits(this, [this, preview] { DoSQL(preview); });
        return;
    }
    auto* sql = qobject_cast<frmMain*>(mSqlWindow);
    if (!sql)
        return;
    const QString text = SqlToExecute(sql->SelectedText());
    if (text.isEmpty())
        WarningBox(QStringLiteral("Please select the SQL to be executed."), MsgStyle::Exclamation);
    else
        runOnEveryWindow(text, preview);
    sql->FocusEditor();
}

void frmMDI::DoSQLAtCaret(bool preview) {
    if (FetchWaits::active()) {
        FetchWaits::afterWaits(this, [this, preview] { DoSQLAtCaret(preview); });
        return;
    }
    auto* sql = qobject_cast<frmMain*>(mSqlWindow);
    if (!sql)
        return;
    const QString text = sql->StatementAtCaret();
    if (text.isEmpty())
        WarningBox(QStringLiteral("Place the caret in the SQL statement to be executed."),
                   MsgStyle::Exclamation);
    else
        runOnEveryWindow(text, preview);
    sql->FocusEditor();
}

// Runs the text on one window after another, and stops at a cancelled fetch or when the user
// declines to go on. remaining counts the windows still to come: with three windows it is 2, 1 and
// 0, so a failure on the last one asks nothing.
void frmMDI::runOnEveryWindow(const QString& text, bool preview) {
    int remaining = DBWindowCount();
    // The count is taken before the loop: any change found after a query means a cancel happened
    // during this run.
    const quint64 cancels = FetchWaits::cancels();
    for (frmRecords* window : databaseWindows()) {
        --remaining;
        const QString caption = window->windowTitle();
        const bool ok = window->DoQueryTags(text, preview, -1);
        // A command that ended the fetch to run in its place stops the run.
        if (FetchWaits::cancels() != cancels)
            break;
        if (!ok && remaining != 0) {
            const int answer = QuestionBox(
                QStringLiteral("The query did not complete successfully on:-\r\n    ") + caption +
                    QStringLiteral("\r\n\r\nContinue executing on the remaining connections?"),
                MsgStyle::OkCancel | MsgStyle::Exclamation);
            if (answer != MsgResult::Ok)
                break;
        }
    }
}

// The question comes only when exactly one Database window is open; with none, or with two or
// more, the dialog opens at once. Yes goes on to the dialog, No starts another instance instead,
// and Cancel leaves all as it is.
void frmMDI::mnuDatabaseConnect_Click() {
    if (DBWindowCount() == 1) {
        const int answer = QuestionBox(
            QStringLiteral("Do you want to connect to another database using this instance of "
                           "Dorvex?\r\n\r\n"
                           "- To execute the same SQL commands on ALL connections at once - "
                           "click 'Yes'.\r\n"
                           "- For a separate, independent connection using a new instance of "
                           "Dorvex - click 'No'.\r\n"
                           "- To switch to a new connection - click 'Cancel', close the existing "
                           "Database window and then select the 'Connect...' command.\r\n\r\n"),
            MsgStyle::YesNoCancel | MsgStyle::Question);
        if (answer == MsgResult::No) {
            mnuNewInstance_Click();
            return;
        }
        if (answer != MsgResult::Yes)
            return;
    }
    dlgConnect::Go(this, connectLink());
}

// The bar shows either the frame's own menus or those of the active Database window. It is rebuilt
// when a Database window becomes active, even straight after another, since each has its own
// childMenus, and once when another child follows. Activating the SQL window while the frame's
// menus are up changes nothing.
void frmMDI::mdiArea_SubWindowActivated(QMdiSubWindow* sub) {
    if (!sub)
        return;  // the focus left the child windows: the bar stays as it is
    auto* records = qobject_cast<frmRecords*>(sub->widget());
    if (records)
        mLastDatabaseWindow = records;
    if (!records && !mShowingChildMenus)
        return;
    QMenuBar* bar = menuBar();
    // Clearing takes the menus off the bar without deleting them, as their actions belong to the
    // menus, so they can be added again later.
    bar->clear();
    if (records) {
        for (QMenu* menu : records->childMenus())
            bar->addMenu(menu);
    } else {
        for (QMenu* menu : {menuFile, menuDatabase, menuEdit, menuWindow, menuHelp})
            bar->addMenu(menu);
    }
    mShowingChildMenus = records != nullptr;
}

void frmMDI::menuEdit_AboutToShow() {
    if (auto* sql = qobject_cast<frmMain*>(mSqlWindow))
        mnuEditWordWrap->setChecked(sql->WordWrapValue() == 1);
}

void frmMDI::mnuEditWordWrap_Click() {
    auto* sql = qobject_cast<frmMain*>(mSqlWindow);
    if (!sql)
        return;
    sql->SetWordWrapValue(sql->WordWrapValue() == 0 ? 1 : 0);
    // Triggering a checkable item has already flipped its mark, so the mark is set from the value
    // the SQL window really holds.
    mnuEditWordWrap->setChecked(sql->WordWrapValue() == 1);
}

void frmMDI::focusFirstDatabaseWindow() {
    // The first Database window loaded gets the focus.
    const QList<frmRecords*> windows = databaseWindows();
    if (windows.isEmpty())
        return;
    frmRecords* first = windows.first();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(first->parentWidget()))
        mMdiArea->setActiveSubWindow(sub);
    first->setFocus();
}

void frmMDI::focusBrowser() {
    if (boxVisible())
        box->trvBrowser->setFocus();
}

void frmMDI::focusSqlWindow() {
    if (!mSqlWindow)
        return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(mSqlWindow->parentWidget()))
        mMdiArea->setActiveSubWindow(sub);
    mSqlWindow->setFocus();
}

// Asks isHidden, not isVisible: once shown, the sidebar still counts as shown while the frame
// itself is hidden, so the layout does not lose its place.
bool frmMDI::boxVisible() const {
    return !box->isHidden();
}

void frmMDI::setBoxVisible(bool visible) {
    box->setVisible(visible);
    mnuWindowSidebar->setChecked(visible);
    layoutClient();
}

void frmMDI::setBoxWidth(int width) {
    mBoxWidth = std::max(0, width);
    layoutClient();
}

// The sidebar keeps mBoxWidth and the area gets the rest, never less than 0. With a client 1000
// wide and a sidebar of 200 the area starts at 200 and is 800 wide; with a client of 150 its width
// is 0. A hidden sidebar takes no room, and the area starts at 0.
void frmMDI::layoutClient() {
    const QRect client = mClient->rect();
    int left = 0;
    if (boxVisible()) {
        box->setGeometry(0, 0, mBoxWidth, client.height());
        left = mBoxWidth;
    }
    mMdiArea->setGeometry(left, 0, std::max(0, client.width() - left), client.height());
}

bool frmMDI::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mClient && event->type() == QEvent::Resize)
        layoutClient();
    return QMainWindow::eventFilter(watched, event);
}

// A path set in mNewInstancePath wins. Otherwise it is the application folder plus the running
// file's name: a folder /opt/sql and an executable named tool give /opt/sql/tool.
QString frmMDI::newInstancePath() const {
    if (!mNewInstancePath.isEmpty())
        return mNewInstancePath;
    return globals().appFolder + QLatin1Char('/') +
           QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

void frmMDI::mnuNewInstance_Click() {
    const QString path = newInstancePath();
    QProcess process;
    process.setProgram(path);
    // Started detached, the new instance does not depend on process, which ends with this method,
    // and goes on when this program closes.
    if (process.startDetached())
        return;
    MsgBox(QStringLiteral("Error executing ") + path + QStringLiteral(": ") +
               process.errorString() +
               QStringLiteral("\r\nPlease try starting another instance of Dorvex yourself."),
           MsgStyle::Critical);
}

void frmMDI::mnuWindowSidebar_Click() {
    setBoxVisible(!boxVisible());
}

void frmMDI::cmdCloseBox_Click() {
    // The focus moves first: hiding the sidebar while one of its controls has the focus would let
    // Qt pick the next widget itself.
    focusSqlWindow();
    setBoxVisible(false);
}

void frmMDI::mnuWindowTileHoriz_Click() {
    tile(TileDirection::Horizontal);
}

void frmMDI::mnuWindowTileVert_Click() {
    tile(TileDirection::Vertical);
}

QList<QMdiSubWindow*> frmMDI::arrangedWindows() const {
    // The topmost window takes the first place, as the platform's tiling does;
    // minimized windows stay where they are.
    QList<QMdiSubWindow*> windows;
    const auto stacking = mMdiArea->subWindowList(QMdiArea::StackingOrder);
    // Qt lists the stack from the bottom up, so it is read backwards: A, B, C with C on top gives
    // C, B, A.
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
        if (!(*it)->isHidden() && !(*it)->isMinimized())
            windows.append(*it);
    }
    return windows;
}

// Pairs windows and rectangles by index and stops at the end of the shorter list. A maximized
// window is restored first, since its rectangle is meant for the normal state.
void frmMDI::placeWindows(const QList<QMdiSubWindow*>& windows, const QList<QRect>& rects) {
    for (qsizetype i = 0; i < rects.size() && i < windows.size(); ++i) {
        if (windows[i]->isMaximized())
            windows[i]->showNormal();
        windows[i]->setGeometry(rects[i]);
    }
}

void frmMDI::tile(TileDirection direction) {
    const QList<QMdiSubWindow*> windows = arrangedWindows();
    placeWindows(windows, tileRects(mMdiArea->viewport()->rect(), windows.size(), direction));
}

void frmMDI::menuWindow_AboutToShow() {
    mnuWindowSidebar->setChecked(boxVisible());
    updateWindowList(menuWindow);
}

// Rebuilds the numbered window list at the end of the menu. The entries carry the kListed
// property, which is how the next call finds and removes them while the fixed items stay.
void frmMDI::updateWindowList(QMenu* menu) {
    static const char* const kListed = "dorvexWindowList";
    for (QAction* item : menu->actions()) {
        if (item->property(kListed).toBool())
            delete item;
    }
    addWindowListItems(menu);
    int number = 0;
    for (QMdiSubWindow* sub : mMdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->isHidden())
            continue;
        if (++number == 1)
            menu->addSeparator()->setProperty(kListed, true);
        // A lone & would become a mnemonic, so it is doubled: R&D is written R&&D and shows as
        // R&D.
        const QString caption =
            QString(sub->windowTitle()).replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Windows 1 to 9 get their digit as mnemonic; 10 and above would share a first digit with
        // them and get none. The caption is filled in last, so a marker such as %1 inside it stays
        // as it is.
        const QString text = number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(caption)
                                         : QStringLiteral("%1 %2").arg(number).arg(caption);
        QAction* item = menu->addAction(text);
        item->setProperty(kListed, true);
        item->setObjectName(QStringLiteral("mnuWindowList%1").arg(number));
        item->setCheckable(true);
        item->setChecked(sub == mMdiArea->activeSubWindow());
        decorateWindowListItem(item, sub);
        // The window may be gone while its item still stands in the menu; the QPointer is then
        // null and the click does nothing.
        connect(item, &QAction::triggered, this, [this, target = QPointer<QMdiSubWindow>(sub)] {
            if (target)
                mMdiArea->setActiveSubWindow(target);
        });
    }
}

void frmMDI::mnuHelpContents_Click() {
    HelpContents();
}

void frmMDI::mnuHelpIndex_Click() {
    HelpIndex();
}

void frmMDI::mnuHelpShortcuts_Click() {
    // A failure to load the text comes as an AppError and is shown as a message, so it does not
    // leave the event handler.
    try {
        QString text = LoadHelpText(101);
        prompter().showText(0, text, QString(), 9600, 6300, false, false);
    } catch (const AppError& e) {
        WarningBox(e.description(), MsgStyle::Critical);
    }
}

void frmMDI::mnuHelpAbout_Click() {
    dlgAbout about(this);
    about.exec();
}

void frmMDI::mnuFileExit_Click() {
    // Goes through closeEvent, so leaving by the menu asks the SQL window just as the frame's
    // close box does.
    close();
}

// Ignoring the event keeps the frame open; accepting it, at the end, lets it close. A refusal
// partway does not bring back child windows already closed, so the loop's order matters: an SQL
// window created first is asked before a Database window closes.
void frmMDI::closeEvent(QCloseEvent* event) {
    // A window's fetch is waited for further up the stack: it ends first.
    if (FetchWaits::active()) {
        event->ignore();
        FetchWaits::afterWaits(this, [this] { close(); });
        return;
    }
    // The child windows close first, in the order they were loaded; the SQL
    // window may refuse while it holds unsaved text, and the frame stays.
    for (QMdiSubWindow* sub : mMdiArea->subWindowList(QMdiArea::CreationOrder)) {
        // The SQL window refuses its own close box; the frame asks it instead,
        // and it goes with the frame.
        if (auto* sql = qobject_cast<frmMain*>(sub->widget())) {
            // True is a refusal here, the reverse of close() below, where false is one.
            if (sql->Form_QueryUnload(frmMain::UnloadMode::Frame)) {
                event->ignore();
                return;
            }
            continue;
        }
        if (!sub->close()) {
            event->ignore();
            return;
        }
    }
    // From here on no child window can refuse any more, so the clean-up that cannot be undone
    // comes only now.
    unloadProgressDialog();
    if (mUnloadHook)
        mUnloadHook();
    // An open help viewer would keep the program running without its frame.
    CloseHelp();
    event->accept();
}
