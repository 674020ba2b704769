/*
 * Runs the controls of one Database window around a QuerySession that holds its connection,
 * records and status. Connect opens the connection itself, ConnectOpened takes one already opened,
 * and both end in ShowConnected, which either gives the window its ID, title and colours and shows
 * it, or unloads and deletes it. Status text goes to the session and is painted from there by
 * showStatus. Positions are kept in twips, and Form_Resize lays the controls out again from the
 * window's size and mGridTop. Closing, a failed connect and the destructor all go through
 * Form_Unload, which does its work once.
 */
#include "query/ui/frmRecords.h"

#include "app/AppError.h"
#include "app/ColorValue.h"
#include "app/MessageBoxes.h"
#include "app/Twips.h"
#include "app/ui/ColorPalette.h"
#include "app/ui/FixedFont.h"
#include "app/ui/FrameHost.h"
#include "app/ui/SharedStyleIcons.h"
#include "connections/ConnectionString.h"
#include "query/ui/GridConversion.h"
#include "query/ui/dlgAsync.h"
#include "records/ConvertFormats.h"
#include "records/RecordEditor.h"
#include "records/RecordsetModel.h"
#include "records/ui/GridSelection.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTextLayout>
#include <QToolButton>

namespace {

int gNextLocalId = 0;  // identifiers when no frame hands them out (tests)

// Takes twips, as all layout numbers here are; the conversion to pixels happens only at this last
// step.
void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                   TwipsToPixels(height));
}

// Makes a square button of 315 twips. It shows an icon and no text, so the tooltip also serves as
// its accessible name.
QToolButton* pictureButton(QWidget* parent, const char* name, const QString& tooltip,
                           QStyle::StandardPixmap icon, int left, int top) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);
    b->setIcon(SharedStandardIcon(parent->style(), icon));
    b->setAutoRaise(false);
    place(b, left, top, 315, 315);
    return b;
}

// Lines the status box needs for its text at its current width.
int wrappedLineCount(const QPlainTextEdit* box, const QString& text) {
    // The document margin lies inside the viewport on both sides, so a margin of 2 leaves 4 pixels
    // less for text.
    const qreal width = box->viewport()->width() - 2 * box->document()->documentMargin();
    // With no room to measure in, only the line breaks count: text with two breaks gives 3.
    if (width <= 0)
        return int(text.count(QLatin1Char('\n'))) + 1;
    int lines = 0;
    // Works on a copy, as replace changes the string in place. Turning CR LF into LF first keeps a
    // stray carriage return out of each paragraph.
    const QStringList paragraphs = QString(text)
                                       .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                       .split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        QTextLayout layout(paragraph, box->font());
        QTextOption option;
        // Must be the wrap mode txtStatus itself uses, or the count would not match the lines the
        // box shows.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        int count = 0;
        // Each pass takes as much of the paragraph as fits the width; createLine returns an
        // invalid line when no text is left, which ends the loop.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++count;
        }
        layout.endLayout();
        // An empty paragraph still takes up a line: "a", a blank line and "b" need 3.
        lines += std::max(count, 1);
    }
    return lines;
}

}  // namespace

frmRecords::frmRecords(ProgressDialogSource progress) : mProgress(std::move(progress)) {
    setObjectName(QStringLiteral("frmRecords"));
    setAccessibleName(QStringLiteral("Database window"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The window's smallest inner size: 2400 by 1800 twips.
    setMinimumSize(TwipsToPixels(2400), TwipsToPixels(1800));
    // Qt holds back the resize event of a hidden widget until it is shown, so Form_Resize, which
    // uses most controls without a null check, does not run before createControls has made them.
    resize(TwipsToPixels(9495), TwipsToPixels(6195));

    // Load: no identifier yet, a new connection, read-only records, an empty
    // history.
    ID = -1;
    // The session gets a callback and not a runner, so the progress source is asked each time the
    // session needs one.
    mSession = std::make_unique<QuerySession>([this]() -> ProgressRunner& { return mProgress(); });
    // The catalog list comes with the open, read on the connection's worker.
    mSession->setCatalogsWithOpen(true);

    createControls();
    createMenus();
    createFetchStrip();
    connectEditing();
    connectSession();
    installKeyPreview(this);
    UpdateHistoryButtons();
}

// Unloads first, while the session and the controls still exist. The session's signals are then
// cut off, so that nothing it emits while being destroyed reaches this window, and it is destroyed
// before Qt deletes the child widgets.
frmRecords::~frmRecords() {
    Form_Unload();
    mSession->disconnect(this);
    mSession.reset();
}

void frmRecords::createControls() {
    chkRecords = new QPushButton(QStringLiteral("&Records"), this);
    chkRecords->setObjectName(QStringLiteral("chkRecords"));
    chkRecords->setAccessibleName(QStringLiteral("Records"));
    chkRecords->setCheckable(true);
    chkRecords->setEnabled(false);
    place(chkRecords, 120, 15, 795, 330);
    // The clicked signal comes from the user and not from setChecked, so code can set the button's
    // state without running the handler.
    connect(chkRecords, &QPushButton::clicked, this, &frmRecords::chkRecords_Click);

    chkLock = new QToolButton(this);
    chkLock->setObjectName(QStringLiteral("chkLock"));
    chkLock->setCheckable(true);
    // Checked stands for read-only, the value chkLock_Click passes on to the session.
    chkLock->setChecked(true);
    chkLock->setText(QStringLiteral("RO"));
    chkLock->setToolTip(
        QStringLiteral("Click to make records editable on subsequent queries (Ctrl+L)"));
    chkLock->setAccessibleName(chkLock->toolTip());
    place(chkLock, 1080, 15, 315, 315);
    connect(chkLock, &QToolButton::clicked, this, &frmRecords::chkLock_Click);

    cmdAccept = pictureButton(this, "cmdAccept", QStringLiteral("Accept changes (Ctrl+S)"),
                              QStyle::SP_DialogApplyButton, 1560, 15);
    cmdAccept->hide();
    cmdReject = pictureButton(this, "cmdReject", QStringLiteral("Reject changes (Ctrl+R)"),
                              QStyle::SP_DialogDiscardButton, 1920, 15);
    cmdReject->hide();
    cmdHistoryBack = pictureButton(this, "cmdHistoryBack", QStringLiteral("Back"),
                                   QStyle::SP_ArrowBack, 2400, 15);
    cmdHistoryForward = pictureButton(this, "cmdHistoryForward", QStringLiteral("Forward"),
                                      QStyle::SP_ArrowForward, 2760, 15);
    cmdHistoryForwardTags =
        pictureButton(this, "cmdHistoryForwardTags", QStringLiteral("Forward (resubstitute tags)"),
                      QStyle::SP_MediaSeekForward, 3120, 15);
    cmdHistoryForwardTags->hide();
    cmdRequery = pictureButton(this, "cmdRequery", QStringLiteral("Re-query (F5)"),
                               QStyle::SP_BrowserReload, 3600, 15);
    cmdRequeryTags = pictureButton(this, "cmdRequeryTags",
                                   QStringLiteral("Re-query (resubstitute tags) (Ctrl+F5)"),
                                   QStyle::SP_MediaPlay, 3960, 15);
    cmdRequeryTags->hide();
    cmdProperties = pictureButton(this, "cmdProperties", QStringLiteral("Show SQL (Ctrl+Q)"),
                                  QStyle::SP_FileDialogDetailedView, 4320, 15);
    for (QToolButton* b : {cmdHistoryBack, cmdHistoryForward, cmdRequery, cmdProperties})
        b->setEnabled(false);
    connect(cmdHistoryBack, &QToolButton::clicked, this, &frmRecords::cmdHistoryBack_Click);
    connect(cmdHistoryForward, &QToolButton::clicked, this, &frmRecords::cmdHistoryForward_Click);
    connect(cmdHistoryForwardTags, &QToolButton::clicked, this,
            &frmRecords::cmdHistoryForwardTags_Click);
    connect(cmdRequery, &QToolButton::clicked, this, &frmRecords::cmdRequery_Click);
    connect(cmdRequeryTags, &QToolButton::clicked, this, &frmRecords::cmdRequeryTags_Click);
    connect(cmdProperties, &QToolButton::clicked, this, &frmRecords::cmdProperties_Click);
    // A right click on Back or Forward lists the statements in that direction.
    for (QToolButton* b : {cmdHistoryBack, cmdHistoryForward})
        b->installEventFilter(this);

    lblTimer = new QLabel(QStringLiteral("    :    :    "), this);
    lblTimer->setObjectName(QStringLiteral("lblTimer"));
    lblTimer->setAccessibleName(QStringLiteral("Time taken by last query"));
    lblTimer->setToolTip(QStringLiteral("Time taken by last query"));
    lblTimer->setAlignment(Qt::AlignCenter);
    // Without this the label would not paint the background colour that applyColours puts into its
    // palette.
    lblTimer->setAutoFillBackground(true);
    place(lblTimer, 4800, 45, 855, 255);
    lblTimer->hide();

    cboCatalog = new QComboBox(this);
    cboCatalog->setObjectName(QStringLiteral("cboCatalog"));
    cboCatalog->setToolTip(QStringLiteral("Catalog (Database)"));
    cboCatalog->setAccessibleName(QStringLiteral("Catalog (Database)"));
    cboCatalog->setEditable(false);
    place(cboCatalog, 6600, 15, 2415, 315);
    cboCatalog->hide();
    // This signal also comes when code changes the index, so ShowCatalogs blocks it while filling
    // the list and cboCatalog_Click has a guard of its own.
    connect(cboCatalog, &QComboBox::currentIndexChanged, this, &frmRecords::cboCatalog_Click);

    cmdReconnect = pictureButton(this, "cmdReconnect", QStringLiteral("Re-connect"),
                                 QStyle::SP_DriveNetIcon, 9045, 15);
    connect(cmdReconnect, &QToolButton::clicked, this, &frmRecords::cmdReconnect_Click);

    txtStatus = new QPlainTextEdit(this);
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    txtStatus->setAccessibleName(QStringLiteral("Status"));
    txtStatus->setReadOnly(true);
    txtStatus->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // wrappedLineCount measures with this same mode and subtracts the document margin set below; a
    // change here has to be made there too.
    txtStatus->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    txtStatus->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    txtStatus->setFont(ProgramFixedFont(9));
    txtStatus->setFrameShape(QFrame::NoFrame);
    txtStatus->document()->setDocumentMargin(2);
    place(txtStatus, 120, 360, 8895, 330);

    cmdCnErrors = pictureButton(this, "cmdCnErrors", QStringLiteral("Show all errors"),
                                QStyle::SP_MessageBoxWarning, 9045, 375);
    cmdCnErrors->hide();
    connect(cmdCnErrors, &QToolButton::clicked, this, &frmRecords::cmdCnErrors_Click);

    lblWarning =
        new QLabel(QStringLiteral(" WARNING: Records may not be uniquely identified. Editing could "
                                  "affect multiple records."),
                   this);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setAccessibleName(QStringLiteral("Uniqueness warning"));
    lblWarning->setToolTip(QStringLiteral(
        "Editing could affect multiple records. Double-click for more information."));
    QFont bold = lblWarning->font();
    bold.setBold(true);
    lblWarning->setFont(bold);
    lblWarning->setAutoFillBackground(true);
    QPalette warn = lblWarning->palette();
    warn.setColor(QPalette::Window, QColor(128, 0, 128));
    warn.setColor(QPalette::WindowText, QColor(255, 192, 255));
    lblWarning->setPalette(warn);
    place(lblWarning, 120, 720, 9255, 240);
    lblWarning->hide();
    // QLabel has no signal for a double click, so the window watches the label's events.
    lblWarning->installEventFilter(this);

    DataGrid = new QTableView(this);
    DataGrid->setObjectName(QStringLiteral("DataGrid"));
    DataGrid->setAccessibleName(QStringLiteral("Records"));
    mModel = new RecordsetModel(this);
    // The editor holds a reference to the model, so the model has to be made first.
    mEditor = new RecordEditor(*mModel, this);
    DataGrid->setModel(mModel);
    // A million rows: fixed row heights, no sizing from the data.
    DataGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DataGrid->verticalHeader()->setDefaultSectionSize(DataGrid->fontMetrics().height() + 6);
    DataGrid->verticalHeader()->setFixedWidth(TwipsToPixels(225));
    DataGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DataGrid->setWordWrap(false);
    // The view opens no cell editor of its own accord, whatever key or click it receives.
    DataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DataGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Form_Resize places the grid from this value, so it has to agree with the top given on the
    // next line until setGridTop changes it.
    mGridTop = 960;
    place(DataGrid, 120, 960, 9255, 5175);
    mSelection = new GridSelection(DataGrid);
    // The first rows of a fetch size the columns as soon as they are in.
    connect(mModel, &QAbstractItemModel::rowsInserted, this, &frmRecords::sizeArrivingColumns);
    // A width the user sets stays, whatever the rows that arrive later need.
    connect(DataGrid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        // The signal also comes for widths set in code. mSizingColumns marks those, so that only
        // columns the user dragged enter mUserSized.
        if (!mSizingColumns)
            mUserSized.insert(column);
    });
}

void frmRecords::createMenus() {
    menuRecords = new QMenu(QStringLiteral("&Records"), this);
    menuRecords->setObjectName(QStringLiteral("menuRecords"));
    // The seven conversions of the records to text, then the further formats.
    mnuCvt = AddConversionItems(menuRecords, [this](ConvertFormat f) { mnuCvt_Click(f); });
    // Disabling the menu's own action greys the whole menu in a menu bar, not just its items.
    menuRecords->menuAction()->setEnabled(false);
    createGridCommands();

    menuWindow = new QMenu(QStringLiteral("&Window"), this);
    menuWindow->setObjectName(QStringLiteral("menuWindow"));
    QAction* newInstance = menuWindow->addAction(QStringLiteral("&New Instance"));
    mnuWindowSidebar = menuWindow->addAction(QStringLiteral("&Sidebar"));
    mnuWindowSidebar->setObjectName(QStringLiteral("mnuWindowSidebar"));
    mnuWindowSidebar->setShortcut(Qt::Key_F8);
    mnuWindowSidebar->setCheckable(true);
    menuWindow->addSeparator();
    QAction* tileH = menuWindow->addAction(QStringLiteral("Tile &Horizontally"));
    QAction* tileV = menuWindow->addAction(QStringLiteral("Tile &Vertically"));
    connect(menuWindow, &QMenu::aboutToShow, this, &frmRecords::menuWindow_AboutToShow);

    menuHelp = new QMenu(QStringLiteral("&Help"), this);
    menuHelp->setObjectName(QStringLiteral("menuHelp"));
    QAction* contents = menuHelp->addAction(QStringLiteral("&Contents"));
    QAction* index = menuHelp->addAction(QStringLiteral("&Index"));
    menuHelp->addSeparator();
    QAction* shortcuts = menuHelp->addAction(QStringLiteral("&Keyboard Shortcuts"));
    menuHelp->addSeparator();
    QAction* about = menuHelp->addAction(QStringLiteral("&About Dorvex"));
    // The items of the Window and Help menus act only through the frame; without one they are
    // present but do nothing.
    if (FrameHost* frame = frameHost()) {
        const std::pair<QAction*, FrameCommand> shared[] = {
            {newInstance, FrameCommand::NewInstance}, {mnuWindowSidebar, FrameCommand::Sidebar},
            {tileH, FrameCommand::TileHorizontally},  {tileV, FrameCommand::TileVertically},
            {contents, FrameCommand::HelpContents},   {index, FrameCommand::HelpIndex},
            {shortcuts, FrameCommand::HelpShortcuts}, {about, FrameCommand::HelpAbout},
        };
        // The frame's widget is the context of each connection, so Qt drops them when that widget
        // is destroyed and the captured frame is not used after it. The command is copied into the
        // lambda under its own name, since it comes from a structured binding.
        for (const auto& [item, command] : shared)
            connect(item, &QAction::triggered, frame->frameWidget(),
                    [frame, command = command] { frame->runFrameCommand(command); });
    }

    menuBLOB = new QMenu(QStringLiteral("BLOB"), this);
    menuBLOB->setObjectName(QStringLiteral("menuBLOB"));
    mnuBLOBSave = menuBLOB->addAction(QStringLiteral("&Save to file..."));
    mnuBLOBSave->setObjectName(QStringLiteral("mnuBLOBSave"));
    mnuBLOBLoad = menuBLOB->addAction(QStringLiteral("&Load from file..."));
    mnuBLOBLoad->setObjectName(QStringLiteral("mnuBLOBLoad"));
    mnuBLOBNull = menuBLOB->addAction(QStringLiteral("&NULL"));
    mnuBLOBNull->setObjectName(QStringLiteral("mnuBLOBNull"));
    // Loading and NULL need editable records (set with each result).
    for (QAction* a : {mnuBLOBLoad, mnuBLOBNull})
        a->setEnabled(false);

    menuHistory = new QMenu(QStringLiteral("History"), this);
    menuHistory->setObjectName(QStringLiteral("menuHistory"));
    // Eight items are made once and start hidden and without text, so the menu can show at most
    // eight statements. The object names run from mnuHistorical0 to mnuHistorical7, matching the
    // index in the list.
    for (int i = 0; i < 8; ++i) {
        QAction* a = menuHistory->addAction(QString());
        a->setObjectName(QStringLiteral("mnuHistorical%1").arg(i));
        a->setVisible(false);
        mnuHistorical.append(a);
    }
    // One connection on the menu serves all eight items: the signal carries the action that was
    // chosen.
    connect(menuHistory, &QMenu::triggered, this, &frmRecords::mnuHistorical_Click);
}

QList<QMenu*> frmRecords::childMenus() const {
    return {menuRecords, menuWindow, menuHelp};
}

// The sidebar and the list of windows can change while the menu is closed, so both are brought up
// to date just before it shows.
void frmRecords::menuWindow_AboutToShow() {
    if (FrameHost* frame = frameHost()) {
        mnuWindowSidebar->setChecked(frame->sidebarVisible());
        frame->updateWindowList(menuWindow);
    }
}

// ---- connecting ----

bool frmRecords::Connect(const QString& cnStr, const QString& user, const QString& password,
                         const QString& caption, bool loadSchema, GridColours colours) {
    // The string and the credentials have to be in the session before OpenConnection uses them.
    mSession->setConnectionString(cnStr);
    mSession->setCredentials(user, password);
    // Stays false when the open throws, so an error, once its message is closed, ends in
    // ShowConnected the same way as an open that just returned false.
    bool ok = false;
    try {
        ok = OpenConnection();
    } catch (const AppError& e) {
        MsgBox(e.description(), MsgStyle::Critical);
    }
    return ShowConnected(ok, cnStr, caption, loadSchema, colours);
}

// For a connection whose opening has already been carried out: the session is told of it and the
// catalogs are listed, as OpenConnection would do after its own open. Here cnStr only supplies the
// title when there is no caption.
bool frmRecords::ConnectOpened(bool opened, const QString& cnStr, const QString& caption,
                               bool loadSchema, GridColours colours) {
    if (opened) {
        mSession->ConnectionOpened();
        ShowCatalogs();
    }
    return ShowConnected(opened, cnStr, caption, loadSchema, colours);
}

bool frmRecords::ShowConnected(bool ok, const QString& cnStr, const QString& caption,
                               bool loadSchema, GridColours colours) {
    if (!ok) {
        // Unloading comes at once, so listeners to unloaded hear of the failure now, while
        // deleteLater keeps the object alive until control returns to the event loop. After a
        // false result the caller must not keep the pointer.
        Form_Unload();
        deleteLater();
        return false;
    }
    // The ID replaces the -1 set by the constructor. Without a frame the counter is raised before
    // use, so the first window gets 1.
    ID = frameHost() ? frameHost()->GetNextID() : ++gNextLocalId;
    // A connection string may hold a password, so it is masked before it can appear as the title.
    setWindowTitle(caption.isEmpty() ? MaskCnStrPasswords(cnStr) : caption);

    applyColours(colours.back, colours.fore, true);

    SetStatus(QStringLiteral("Connected."), StatusColour::Black, false, false, false);

    // Within a frame the window becomes one of its children, and the frame arranges it; without a
    // frame it shows as a window of its own.
    if (FrameHost* frame = frameHost()) {
        frame->addChildWindow(this, "frmRecordsFrame");
        frame->runFrameCommand(FrameCommand::ArrangeConnected);
    } else {
        show();
    }
    // Comes last because it passes on the ID and the title set above.
    mSession->ShowSchema(ID, windowTitle(), loadSchema);
    return true;
}

// Keeps the colours as they were chosen, not the readable ones worked out from them, so that
// changeEvent can work them out afresh when the desktop's palette changes. toSqlEditor says
// whether the frame's SQL editor takes the colours too.
void frmRecords::applyColours(quint32 back, quint32 fore, bool toSqlEditor) {
    mColours = GridColours{back, fore};
    // A colour left to the palette may not read on one the user picked.
    const PaintColours colours = ReadableColours(back, fore);
    const QColor& b = colours.back;
    const QColor& f = colours.fore;
    QPalette grid = DataGrid->palette();
    grid.setColor(QPalette::Base, b);
    grid.setColor(QPalette::Text, f);
    DataGrid->setPalette(grid);
    // A combo box and a label paint from different palette roles, so both get the full set.
    for (QWidget* w : {static_cast<QWidget*>(cboCatalog), static_cast<QWidget*>(lblTimer)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, b);
        p.setColor(QPalette::Window, b);
        p.setColor(QPalette::Text, f);
        p.setColor(QPalette::WindowText, f);
        p.setColor(QPalette::ButtonText, f);
        w->setPalette(p);
    }
    if (FrameHost* frame = toSqlEditor ? frameHost() : nullptr) {
        if (QPlainTextEdit* sqlEditor = frame->sqlEditor()) {
            // The editor keeps the desktop's text colour while it reads on
            // the new background.
            QPalette p = sqlEditor->palette();
            p.setColor(QPalette::Base, b);
            p.setColor(QPalette::Text,
                       ReadableOn(b, QGuiApplication::palette().color(QPalette::Text)));
            sqlEditor->setPalette(p);
        }
    }
}

void frmRecords::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The window's own palette is the desktop's: a change of it is the
    // desktop's changing.
    const bool paletteChanged =
        event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange;
    // mColours is empty until the first applyColours, so earlier palette changes do nothing. The
    // SQL editor belongs to the frame and is left alone here: otherwise each open window would
    // recolour it in turn and the last one would win. The palettes set are those of child widgets,
    // so this does not call itself again.
    if (paletteChanged && mColours)
        applyColours(mColours->back, mColours->fore, false);
}

// False means the open ended without an error being thrown; an AppError passes through to the
// caller, which reports it.
bool frmRecords::OpenConnection() {
    if (!mSession->OpenConnection())
        return false;
    ShowCatalogs();
    return true;
}

void frmRecords::ShowCatalogs() {
    try {
        // Read before the list is cleared, so that a reconnect can return to the catalog in use
        // before. On the first open it is empty.
        const QString remembered = cboCatalog->currentText();
        // Hidden until there are names to offer; while it is hidden, cboCatalog_Click ignores it.
        cboCatalog->hide();
        {
            const QSignalBlocker block(cboCatalog);
            cboCatalog->clear();
        }
        const QStringList names = mSession->catalogNames();
        if (names.isEmpty())
            return;
        {
            // While filled, the list switches nothing.
            const QSignalBlocker block(cboCatalog);
            cboCatalog->addItems(names);
            cboCatalog->setCurrentIndex(0);
        }
        cboCatalog->show();
        // Done after show() and outside the blocker on purpose: with names a, b, c and b
        // remembered, the index goes from 0 to 1, the signal runs cboCatalog_Click, and the
        // session switches to b. A remembered name that is first in the list, or no longer in it,
        // changes no index and switches nothing.
        if (!remembered.isEmpty())
            cboCatalog->setCurrentText(remembered);
    } catch (const AppError&) {
        // The window works with what it has: no catalog list.
    }
}

void frmRecords::cboCatalog_Click() {
    // isHidden() tells whether the list itself was hidden, not whether it can be seen, so the
    // switch also works before the window is shown. The guard stops the handler from entering
    // itself when it sets the list back after an error.
    if (cboCatalog->isHidden() || mCatalogGuard)
        return;
    mCatalogGuard = true;
    const QString name = cboCatalog->currentText();
    try {
        mSession->UseCatalog(name);
    } catch (const AppError& e) {
        WarningBox(QStringLiteral("Error using '") + name + QStringLiteral("': ") + e.description(),
                   MsgStyle::Critical);
        try {
            // Shows the database the session is really using again. The change raises the signal
            // once more, and mCatalogGuard keeps that from starting another switch.
            cboCatalog->setCurrentText(mSession->defaultDatabase());
        } catch (const AppError&) {
        }
    }
    mCatalogGuard = false;
}

void frmRecords::cmdReconnect_Click() {
    // While records are still arriving, the same click is handed over to be carried out later, and
    // nothing is closed now.
    if (putOffWhileFetching([this] { cmdReconnect_Click(); }))
        return;
    // The records are let go before the connection they came from is closed.
    mSession->dropRecords();
    // Hiding leaves the current text in place, and ShowCatalogs reads it to return to the same
    // catalog.
    cboCatalog->hide();
    mSession->close();
    // Cleared between the close and the new open, so the errors button below speaks only for this
    // attempt.
    mSession->clearConnectionErrors();
    SetStatus(QStringLiteral("Disconnected."), StatusColour::Black, false, false, false);
    try {
        // An open can end here in three ways: true is connected; false with the connection open
        // means it was interrupted; false with it closed leaves "Disconnected." standing.
        if (OpenConnection())
            SetStatus(QStringLiteral("Re-connected."), StatusColour::Black, false, false, false);
        else if (mSession->connectionOpen())
            SetStatus(QStringLiteral("Re-connected. [Interrupted]"), StatusColour::DarkRed, false,
                      false, false);
        FocusResults();
    } catch (const AppError& e) {
        // The error text expands the box to the lines it needs, and the errors button appears only
        // if the connection reported errors of its own.
        SetStatus(e.description(), StatusColour::Error, false, true,
                  mSession->hasConnectionErrors());
        MsgBox(e.description(), MsgStyle::Critical);
        FocusResults();
    }
}

void frmRecords::cmdCnErrors_Click() {
    if (!mSession->hasConnectionErrors())
        return;
    QString text = mSession->errorsText();
    if (!text.isEmpty())
        prompter().showText(8403, text, QString(), 9600, 6300, false, true);
    FocusResults();
}

void frmRecords::ShowProperties() {
    QString text = mSession->propertiesText();
    prompter().showText(8203, text, QString(), 9600, 6300, false, false);
}

// ---- status, time and focus ----

void frmRecords::SetStatus(const QString& text, quint32 colour, bool append, bool expand,
                           bool errorsButton) {
    // The session keeps the status, and showStatus reads it back from there, so the box should not
    // be written to directly.
    mSession->SetStatus(text, colour, append, expand, errorsButton);
}

void frmRecords::showStatus(bool expand, bool errorsButton) {
    const StatusState& status = mSession->status();
    txtStatus->setPlainText(status.text);
    const StatusPaint paint = StatusColours(status.background);
    QPalette p = txtStatus->palette();
    p.setColor(QPalette::Base, ToQColor(paint.back));
    p.setColor(QPalette::Text, ToQColor(paint.text));
    p.setColor(QPalette::Highlight, ToQColor(paint.selectionBack));
    p.setColor(QPalette::HighlightedText, ToQColor(paint.selectionText));
    txtStatus->setPalette(p);
    // Measured at the box's present width, which Form_Resize sets; without expand the box keeps
    // one line however long the text is.
    const int lines = expand ? wrappedLineCount(txtStatus, status.text) : 1;
    // StatusHeight works in twips, so the window's height is converted going in and the result
    // coming out. The 360 is the top of the box as createControls places it.
    const int height = StatusHeight(expand, PixelsToTwips(this->height()), 360, lines);
    txtStatus->setFixedHeight(TwipsToPixels(height));
    cmdCnErrors->setVisible(errorsButton);
}

void frmRecords::ShowElapsed(qint64 milliseconds) {
    lblTimer->setText(ElapsedText(milliseconds));
    lblTimer->show();
}

// Tests isHidden and not isVisible, so the right control is also chosen while the window itself is
// not yet shown.
void frmRecords::FocusResults() {
    if (!DataGrid->isHidden())
        DataGrid->setFocus();
    else if (!txtStatus->isHidden())
        txtStatus->setFocus();
}

// ---- layout and unload ----

void frmRecords::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

// Moves the top of the grid, and the filter box with it, by laying everything out again.
void frmRecords::setGridTop(int twips) {
    mGridTop = twips;
    Form_Resize();
}

void frmRecords::Form_Resize() {
    // A minimized window has no useful size to lay out for. The parent is checked too, since
    // inside a frame it may be the one that is minimized.
    if (window()->isMinimized() || (parentWidget() && parentWidget()->isMinimized()))
        return;
    // The same smallest size as in the constructor, so the sums below cannot give the grid a
    // negative width.
    const int innerW = std::max(PixelsToTwips(width()), 2400);
    const int innerH = std::max(PixelsToTwips(height()), 1800);
    // Leaves 120 twips on each side: a width of 9495 gives 9255, as in createControls.
    const int gridWidth = innerW - 240;
    // The quick filter box, while shown, stands between the warning and the grid.
    const int gridTop = txtFilter && !txtFilter->isHidden() ? mGridTop + 360 : mGridTop;
    if (txtFilter)
        place(txtFilter, 120, mGridTop, gridWidth, 315);
    // The progress strip, while the records arrive, stands under the grid.
    const int strip = fraFetch && !fraFetch->isHidden() ? 330 : 0;
    if (strip)
        place(fraFetch, 120, innerH - 30 - strip, gridWidth, strip);
    // At a height of 6195 with the grid at 960, it gets 6195 - 60 - 960 = 5175 twips. With the
    // strip shown it gets 4845 and ends at 5805, 30 above the strip's top at 5835.
    place(DataGrid, 120, gridTop, gridWidth, innerH - 60 - gridTop - strip);
    txtStatus->setFixedWidth(TwipsToPixels(innerW - 600));
    const int right = innerW - 120 - 315;
    cmdCnErrors->move(TwipsToPixels(right), cmdCnErrors->y());
    cmdReconnect->move(TwipsToPixels(right), cmdReconnect->y());
    // Hidden when the window is narrower than 6195 twips, before the button could run into the
    // timer label, which ends at 5655.
    cmdReconnect->setVisible(right >= 5760);
    lblWarning->setFixedWidth(TwipsToPixels(gridWidth));
    // What is left between the buttons on the left and Re-connect on the right: a width of 9495
    // leaves 3255, of which the list takes its limit of 2400 and starts at 6615.
    const int space = innerW - 480 - 5760;
    if (space < 480) {
        // With too little room the list is moved above the window's top edge, not hidden, because
        // hidden means to cboCatalog_Click that there is nothing to switch. Without a focus
        // policy, Tab does not land on it out there.
        cboCatalog->move(cboCatalog->x(), TwipsToPixels(-1500));
        cboCatalog->setFocusPolicy(Qt::NoFocus);
    } else {
        const int w = std::min(space, 2400);
        place(cboCatalog, innerW - 480 - w, 15, w, 315);
        cboCatalog->setFocusPolicy(Qt::StrongFocus);
    }
}

void frmRecords::closeEvent(QCloseEvent* event) {
    // While a fetch is running, closeWhileFetching deals with the event and the unload does not
    // happen here.
    if (closeWhileFetching(event))
        return;
    Form_Unload();
    event->accept();
}

void frmRecords::Form_Unload() {
    if (mUnloaded)
        return;
    // Set before the work starts, so a call that arrives in the middle of it, or later from the
    // destructor, returns at once.
    mUnloaded = true;
    mSession->RemoveSchema();
    mSession->dropRecords();
    mSession->close();
    // Comes last, so listeners find the schema removed, the records dropped and the connection
    // closed.
    emit unloaded();
}

void frmRecords::lblWarning_DblClick() {
    HelpMsgBox(
        QStringLiteral(
            "The recordset properties indicate that the field values of a record may or may not "
            "identify it uniquely.") +
            QStringLiteral(" This means that when trying to update or delete an existing record, "
                           "there is no guarantee that the information being used to locate it "
                           "will specify only that record.") +
            QStringLiteral(" If multiple records match the criteria, they will all be affected - "
                           "incorrectly.") +
            QStringLiteral("\r\n\r\n") +
            QStringLiteral("To be able to correctly identify records uniquely, a primary key "
                           "should be defined. Depending on the provider, you may also need to "
                           "select all fields that constitute the primary key."),
        MsgStyle::Exclamation, 1304);
}

void frmRecords::chkLock_Click() {
    // Qt has already toggled the button when clicked arrives, so this is the new state.
    const bool readOnly = chkLock->isChecked();
    mSession->setReadOnly(readOnly);
    // The text shows the present state, the tooltip what a click will do: at "RW" it offers to
    // make the records read-only. Both speak of later queries, not of the records now in the grid.
    chkLock->setText(readOnly ? QStringLiteral("RO") : QStringLiteral("RW"));
    chkLock->setToolTip(QStringLiteral("Click to make records ") +
                        (readOnly ? QStringLiteral("editable") : QStringLiteral("read-only")) +
                        QStringLiteral(" on subsequent queries (Ctrl+L)"));
    chkLock->setAccessibleName(chkLock->toolTip());
    FocusResults();
}
