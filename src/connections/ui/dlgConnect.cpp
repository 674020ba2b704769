/*
 * Shows the saved connections in a tree above fields for editing, and opens the chosen one through
 * the connector in mLink. mList holds the rows, selection, filter and sort order; the tree is
 * rebuilt from it by refreshList, and showRow copies a row into the fields. Moving, re-assigning
 * and removing change mList only, and the settings file is written after a successful connect, so
 * Cancel drops those changes. Connecting hides the dialog without unloading it, which lets Go show
 * it again with its fields intact if the connection fails. Passwords go to the system keyring,
 * when there is one.
 */
#include "connections/ui/dlgConnect.h"

#include "app/AppError.h"
#include "app/AppGlobals.h"
#include "app/MessageBoxes.h"
#include "app/Prompter.h"
#include "app/ui/ColorPalette.h"
#include "app/ui/Help.h"
#include "connections/ConnectionString.h"
#include "connections/PasswordKeyring.h"
#include "connections/ui/PasswordMask.h"
#include "connections/ui/dlgCnAccess.h"
#include "connections/ui/dlgCnGeneric.h"
#include "connections/ui/dlgCnODBC.h"
#include "connections/ui/dlgCnSQLSrv.h"
#include "connections/ui/dlgCnSQLite.h"
#include "connections/ui/dlgDataLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The dialog current() returns: set by the constructor, cleared by the destructor.
dlgConnect* gCurrent = nullptr;

// The page on remembering passwords: F1 on the keyring check box.
constexpr int kKeyringHelp = 8812;
// The page on groups: F1 on the Group box or the Show filter.
constexpr int kGroupsHelp = 8831;

// Indexed by logical column, the numbering that the list's texts and its sorting share; the length
// must match kColumns.
const QStringList kColumnTitles = {QStringLiteral("Caption"), QStringLiteral("Connection String"),
                                   QStringLiteral("Group")};
constexpr int kColumns = 3;

// Returns the widget it was given, with its own type, so a control can be created, named and
// assigned in one expression.
template <typename T>
T* named(T* widget, const char* name, const QString& accessibleName) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAccessibleName(accessibleName);
    return widget;
}

QString plain(QString caption) {
    return caption.remove(QLatin1Char('&'));
}

}  // namespace

dlgConnect::dlgConnect(QWidget* owner, ConnectLink link) : QDialog(owner), mLink(std::move(link)) {
    setObjectName("dlgConnect");
    setWindowTitle(tr("Connect to Database"));
    setAccessibleName(windowTitle());
    setModal(true);
    // The controls must exist before the steps below, which set the keyring box and fill the lists
    // and fields.
    buildControls();
    gCurrent = this;

    QString noKeyring;
    // When there is no keyring, noKeyring receives the text that becomes the tool tip of the
    // disabled check box.
    mKeyring = PasswordKeyring::available(&noKeyring);
    chkRememberPassword->setEnabled(mKeyring);
    chkRememberPassword->setToolTip(
        mKeyring ? tr("Keep the password in the system keyring, never in the settings file")
                 : noKeyring);

    // The load step: a settings file that cannot be read lists only "(new)".
    mSettings.load(globals().settingsFile, globals().legacySettingsFile);
    mList.reset(mSettings.connections());
    // Kept unchanged as the state at opening. After a save it is compared with the rows written,
    // to find the entries whose passwords must leave the keyring.
    mLoaded = mSettings.connections();
    refreshGroups();
    refreshList();
    showRow(0);
}

dlgConnect::~dlgConnect() {
    // The check matters when a second dialog was created after this one: the older one must not
    // clear the newer one's pointer.
    if (gCurrent == this)
        gCurrent = nullptr;
}

dlgConnect* dlgConnect::current() {
    return gCurrent;
}

void dlgConnect::Go(QWidget* owner, ConnectLink link) {
    dlgConnect dialog(owner, std::move(link));
    // The display ends when the dialog unloads, or when it hid itself to
    // connect; after a failed connect it is shown again as it was.
    while (dialog.isLoaded())
        dialog.exec();
}

void dlgConnect::buildControls() {
    auto* top = new QVBoxLayout(this);

    auto* filterRow = new QHBoxLayout;
    cboGroupFilter = named(new QComboBox(this), "cboGroupFilter", tr("Show group"));
    cboGroupFilter->setToolTip(tr("Show the saved connections of one group only"));
    auto* filterLabel = new QLabel(tr("Sho&w"), this);
    filterLabel->setObjectName(QStringLiteral("lblGroupFilter"));
    filterLabel->setBuddy(cboGroupFilter);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(cboGroupFilter, 1);
    filterRow->addStretch(2);
    top->addLayout(filterRow);

    auto* listRow = new QHBoxLayout;
    lsvConnections = named(new QTreeWidget(this), "lsvConnections", tr("Saved connections"));
    lsvConnections->setColumnCount(kColumns);
    lsvConnections->setHeaderLabels(kColumnTitles);
    // The group stands beside the caption; the string keeps the rest of the width.
    lsvConnections->header()->moveSection(ConnectionList::kGroupColumn, 1);
    lsvConnections->setColumnWidth(ConnectionList::kGroupColumn, 100);
    lsvConnections->setRootIsDecorated(false);
    lsvConnections->setUniformRowHeights(true);
    lsvConnections->setSelectionMode(QAbstractItemView::SingleSelection);
    lsvConnections->setAllColumnsShowFocus(true);
    lsvConnections->header()->setSectionsClickable(true);
    lsvConnections->header()->setStretchLastSection(true);
    lsvConnections->setColumnWidth(0, 150);
    listRow->addWidget(lsvConnections, 1);

    auto* pictures = new QVBoxLayout;
    // Each entry holds a reference to the member pointer, so the loop below stores the new button
    // in the dialog itself. The table must therefore not outlive the dialog.
    struct Picture {
        QToolButton*& button;
        const char* name;
        QString tip;
        QStyle::StandardPixmap icon;
        QString text;
    };
    const Picture pictureButtons[] = {
        {cmdMoveUp, "cmdMoveUp", tr("Move Up (Ctrl+Up)"), QStyle::SP_ArrowUp, tr("Up")},
        {cmdMoveDown, "cmdMoveDown", tr("Move Down (Ctrl+Down)"), QStyle::SP_ArrowDown, tr("Down")},
        {cmdReassign, "cmdReassign", tr("Re-assign (update entry) (Ctrl+=)"),
         QStyle::SP_DialogApplyButton, tr("=")},
        {cmdRemove, "cmdRemove", tr("Remove (Del)"), QStyle::SP_TrashIcon, tr("Del")},
    };
    for (const Picture& p : pictureButtons) {
        p.button = named(new QToolButton(this), p.name, p.tip);
        p.button->setToolTip(p.tip);
        p.button->setText(p.text);
        const QIcon icon = style()->standardIcon(p.icon);
        p.button->setIcon(icon);
        // A style may have no picture for an icon; the button then shows its short text instead of
        // being blank.
        p.button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly
                                                   : Qt::ToolButtonIconOnly);
        pictures->addWidget(p.button);
    }
    pictures->addStretch();
    listRow->addLayout(pictures);
    top->addLayout(listRow, 1);

    auto* form = new QGridLayout;
    // The buddy must already have its object name, since the label's name is derived from it:
    // "txtCnStr" gives "lblCnStr".
    const auto label = [this](const QString& caption, QWidget* buddy) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QStringLiteral("lbl") + buddy->objectName().mid(3));
        l->setBuddy(buddy);
        return l;
    };
    txtCnStr = named(new QLineEdit(this), "txtCnStr", tr("Connection String"));
    form->addWidget(label(tr("&Connection String"), txtCnStr), 0, 0);
    form->addWidget(txtCnStr, 0, 1, 1, 3);
    txtUsername = named(new QLineEdit(this), "txtUsername", tr("Username"));
    txtPassword = named(new QLineEdit(this), "txtPassword", tr("Password"));
    MaskWithAsterisks(txtPassword);
    form->addWidget(label(tr("&Username"), txtUsername), 1, 0);
    form->addWidget(txtUsername, 1, 1);
    form->addWidget(label(tr("&Password"), txtPassword), 1, 2);
    form->addWidget(txtPassword, 1, 3);
    chkRememberPassword =
        named(new QCheckBox(tr("Remember password in the system keyring"), this),
              "chkRememberPassword", tr("Remember password in the system keyring"));
    form->addWidget(chkRememberPassword, 1, 4);
    connect(chkRememberPassword, &QCheckBox::clicked, this, &dlgConnect::chkRememberPassword_Click);
    txtCaption = named(new QLineEdit(this), "txtCaption", tr("Caption"));
    txtCaption->setToolTip(tr("Friendly name for the database"));
    form->addWidget(label(tr("Captio&n"), txtCaption), 2, 0);
    form->addWidget(txtCaption, 2, 1);
    labColor = named(new QLabel(tr("Colors"), this), "labColor", tr("Colors"));
    labColor->setToolTip(
        tr("Left/Right-click to set background/foreground color (Alt+B/F); Hold Ctrl to reset"));
    // setColors shows the background colour through the label's Window palette entry, which Qt
    // paints for this label only while auto-fill is on.
    labColor->setAutoFillBackground(true);
    labColor->setAlignment(Qt::AlignCenter);
    labColor->setFrameShape(QFrame::Panel);
    labColor->setFrameShadow(QFrame::Sunken);
    labColor->setMinimumWidth(60);
    form->addWidget(labColor, 2, 2);
    cboGroup = named(new QComboBox(this), "cboGroup", tr("Group"));
    cboGroup->setEditable(true);
    // Typing a new group and pressing Enter must not add it to the drop-down; refreshGroups fills
    // that from the list's groups.
    cboGroup->setInsertPolicy(QComboBox::NoInsert);
    cboGroup->setToolTip(tr("The group of connections this one is opened with (Connect Group)"));
    cboGroup->lineEdit()->setAccessibleName(tr("Group"));
    form->addWidget(label(tr("&Group"), cboGroup), 3, 0);
    form->addWidget(cboGroup, 3, 1);
    chkLoadSchemaFromDB = named(new QCheckBox(tr("Load &Schema from Database"), this),
                                "chkLoadSchemaFromDB", tr("Load Schema from Database"));
    chkLoadSchemaFromDB->setToolTip(
        tr("Read all table and field names, to assist in forming queries"));
    form->addWidget(chkLoadSchemaFromDB, 4, 1, 1, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    top->addLayout(form);

    auto* builders = new QHBoxLayout;
    const auto button = [this](const QString& caption, const char* name) {
        auto* b = named(new QPushButton(caption, this), name, plain(caption));
        // Turned off for the buttons made here, so that Enter in a field doesn't run a builder;
        // cmdConnect turns it on again below and is the default button.
        b->setAutoDefault(false);
        return b;
    };
    cmdOLEDB = button(tr("OLE DB..."), "cmdOLEDB");
    cmdODBC = button(tr("ODBC..."), "cmdODBC");
    cmdDBAccess = button(tr("Access..."), "cmdDBAccess");
    cmdDBSQLite = button(tr("SQLite File..."), "cmdDBSQLite");
    cmdDBSQLServer = button(tr("SQL Server..."), "cmdDBSQLServer");
    cmdDBGeneric = button(tr("Other..."), "cmdDBGeneric");
    for (QPushButton* b :
         {cmdOLEDB, cmdODBC, cmdDBAccess, cmdDBSQLite, cmdDBSQLServer, cmdDBGeneric})
        builders->addWidget(b);
    top->addLayout(builders);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    cmdConnect = button(tr("Connect"), "cmdConnect");
    cmdConnect->setDefault(true);
    cmdConnect->setAutoDefault(true);
    cmdCancel = button(tr("Cancel"), "cmdCancel");
    bottom->addWidget(cmdConnect);
    bottom->addWidget(cmdCancel);
    top->addLayout(bottom);
    resize(560, 400);

    connect(lsvConnections, &QTreeWidget::itemSelectionChanged, this,
            &dlgConnect::lsvConnections_ItemClick);
    connect(lsvConnections, &QTreeWidget::itemDoubleClicked, this,
            &dlgConnect::lsvConnections_DblClick);
    connect(lsvConnections->header(), &QHeaderView::sectionClicked, this,
            &dlgConnect::lsvConnections_ColumnClick);
    // activated is emitted only for a choice by the user, so setting the index in refreshGroups
    // does not come back here.
    connect(cboGroupFilter, &QComboBox::activated, this, &dlgConnect::cboGroupFilter_Click);
    connect(cmdMoveUp, &QToolButton::clicked, this, &dlgConnect::cmdMoveUp_Click);
    connect(cmdMoveDown, &QToolButton::clicked, this, &dlgConnect::cmdMoveDown_Click);
    connect(cmdReassign, &QToolButton::clicked, this, &dlgConnect::cmdReassign_Click);
    connect(cmdRemove, &QToolButton::clicked, this, &dlgConnect::cmdRemove_Click);
    connect(cmdOLEDB, &QPushButton::clicked, this, &dlgConnect::cmdOLEDB_Click);
    connect(cmdODBC, &QPushButton::clicked, this, &dlgConnect::cmdODBC_Click);
    connect(cmdDBAccess, &QPushButton::clicked, this, &dlgConnect::cmdDBAccess_Click);
    connect(cmdDBSQLite, &QPushButton::clicked, this, &dlgConnect::cmdDBSQLite_Click);
    connect(cmdDBSQLServer, &QPushButton::clicked, this, &dlgConnect::cmdDBSQLServer_Click);
    connect(cmdDBGeneric, &QPushButton::clicked, this, &dlgConnect::cmdDBGeneric_Click);
    connect(cmdConnect, &QPushButton::clicked, this, &dlgConnect::cmdConnect_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgConnect::cmdCancel_Click);

    // Key presses reach the dialog before its controls (Alt+B, Alt+F, the list keys).
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    installEventFilter(this);
}

// Rebuilds the tree from mList, one item per row in the same order. That order is the link between
// the two: item 3 is row 3, and lsvConnections_ItemClick relies on it to turn an item back into a
// row index.
void dlgConnect::refreshList() {
    // Clearing the tree and setting its current item emit itemSelectionChanged. The flag makes
    // lsvConnections_ItemClick ignore these, which would otherwise change the selection in mList
    // and overwrite edits in the fields.
    mRefreshing = true;
    lsvConnections->clear();
    for (int i = 0; i < mList.count(); ++i) {
        auto* item = new QTreeWidgetItem(lsvConnections);
        const QColor fore = ToQColor(mList.row(i).entry.foreColor, lsvConnections->palette());
        for (int column = 0; column < kColumns; ++column) {
            item->setText(column, mList.text(i, column));
            item->setForeground(column, fore);
        }
        // Filtered rows are hidden, not left out, so that item positions keep matching row
        // indexes.
        item->setHidden(!mList.passesFilter(i));
    }
    if (mList.selected() >= 0) {
        QTreeWidgetItem* item = lsvConnections->topLevelItem(mList.selected());
        lsvConnections->setCurrentItem(item);
        lsvConnections->scrollToItem(item);
    }
    QHeaderView* header = lsvConnections->header();
    header->setSortIndicatorShown(mList.sortColumn() >= 0);
    // Only draws the arrow. The tree's own sorting is not switched on, and the order of the items
    // comes from mList.
    if (mList.sortColumn() >= 0)
        header->setSortIndicator(mList.sortColumn(),
                                 mList.sortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    mRefreshing = false;
}

void dlgConnect::refreshGroups() {
    // The filter keeps its choice while that group is still listed.
    const QStringList groups = mList.groups();
    const std::optional<QString> filter = mList.groupFilter();
    {
        const QSignalBlocker block(cboGroupFilter);
        cboGroupFilter->clear();
        // The data of an entry tells the filter's cases apart: none for all groups, the name for a
        // group, and an empty but valid string for "No group". cboGroupFilter_Click depends on
        // this.
        cboGroupFilter->addItem(tr("All groups"));
        for (const QString& g : groups)
            cboGroupFilter->addItem(g, g);
        cboGroupFilter->addItem(tr("No group"), QString());
        int at = 0;
        if (filter)
            at = filter->isEmpty() ? cboGroupFilter->count() - 1
                                   : int(groups.indexOf(*filter, 0)) + 1;
        if (at < 0) {
            at = 0;
            mList.setGroupFilter(std::nullopt);
        }
        cboGroupFilter->setCurrentIndex(at);
    }
    // Clearing an editable combo box also clears its text, so what the user typed is saved here
    // and put back after the refill, even if no listed group has that name.
    const QString typed = cboGroup->currentText();
    const QSignalBlocker block(cboGroup);
    cboGroup->clear();
    cboGroup->addItems(groups);
    cboGroup->setCurrentText(typed);
}

void dlgConnect::cboGroupFilter_Click() {
    const QVariant data = cboGroupFilter->currentData();
    // An entry without data yields an invalid QVariant and switches the filter off. The empty
    // string of "No group" is valid and selects the rows without a group.
    mList.setGroupFilter(data.isValid() ? std::optional<QString>(data.toString()) : std::nullopt);
    // The selection has to be settled first, because refreshList makes the row selected in mList
    // the tree's current item.
    selectShownRow();
    refreshList();
}

// Keeps the selection, and edits in the fields, if the selected row passes the filter. Otherwise
// it selects the new-entry row and loads it into the fields. The tree is not touched, so callers
// run refreshList afterwards.
void dlgConnect::selectShownRow() {
    // A row the filter hides is no longer the one the fields show: "(new)" is.
    if (mList.selected() >= 0 && mList.passesFilter(mList.selected()))
        return;
    for (int i = 0; i < mList.count(); ++i)
        if (mList.row(i).isNew)
            mList.select(i);
    showRow(mList.selected());
}

bool dlgConnect::moveSelectedPastShown(int delta) {
    // Rows the filter hides are passed over: the move is by one shown place.
    bool moved = false;
    while (mList.moveSelected(delta)) {
        moved = true;
        // selected() - delta is the place just left, now taken by the row that was passed. Moving
        // up from 4 gives selected() 3, and 3 - (-1) = 4 is checked: if that row is hidden, the
        // loop goes on, and if it is shown, the move is done.
        if (mList.passesFilter(mList.selected() - delta))
            break;
    }
    // True also when the end of the list stopped the loop after passing hidden rows only, since
    // the order in mList has changed then too.
    return moved;
}

void dlgConnect::showRow(int index) {
    // An index of -1, meaning no selection, leaves the fields as they are.
    if (index < 0 || index >= mList.count())
        return;
    const SavedConnection row = mList.shown(index);
    txtCaption->setText(row.caption);
    txtCnStr->setText(row.connectionString);
    cboGroup->setCurrentText(row.group);
    setColors(row.backColor, row.foreColor);
    // A saved row whose password the keyring remembers fills the password
    // box; any other row leaves the box as it is.
    if (!mKeyring)
        return;
    const std::optional<QString> password =
        mList.row(index).isNew ? std::nullopt
                               : PasswordKeyring::read(row.caption, row.connectionString);
    // Set from code, so clicked is not emitted and chkRememberPassword_Click does not run. Without
    // that, showing a row with no stored password would ask the keyring to remove one.
    chkRememberPassword->setChecked(password.has_value());
    if (password)
        txtPassword->setText(*password);
}

// Unticking forgets the selected entry's password at once, and a later Cancel does not bring it
// back. Ticking stores nothing yet; that happens in cmdConnect_Click after a successful save.
void dlgConnect::chkRememberPassword_Click(bool checked) {
    const int index = mList.selected();
    if (checked || !mKeyring || index < 0 || index >= mList.count() || mList.row(index).isNew)
        return;
    // Uses the caption and string of the stored row, not the fields, which may have been edited
    // since the row was shown.
    const SavedConnection& row = mList.row(index).entry;
    PasswordKeyring::remove(row.caption, row.connectionString);
}

// Keeps the raw values for saving and connecting, and shows them on the sample label. ToQColor is
// given the dialog's palette, not the label's, which earlier calls have already recoloured.
void dlgConnect::setColors(std::uint32_t back, std::uint32_t fore) {
    mBackColor = back;
    mForeColor = fore;
    QPalette palette = labColor->palette();
    palette.setColor(QPalette::Window, ToQColor(back, this->palette()));
    palette.setColor(QPalette::WindowText, ToQColor(fore, this->palette()));
    labColor->setPalette(palette);
}

// The entry as the fields show it now. Only the group is trimmed, so " Sales " and "Sales" are one
// group, while caption and connection string are kept as typed.
SavedConnection dlgConnect::fields() const {
    return SavedConnection{txtCaption->text(), txtCnStr->text(), mBackColor, mForeColor,
                           cboGroup->currentText().trimmed()};
}

void dlgConnect::lsvConnections_ItemClick() {
    if (mRefreshing)
        return;
    const QList<QTreeWidgetItem*> items = lsvConnections->selectedItems();
    // The item's position is the row index, hidden rows included. With nothing selected, -1 is
    // passed on: mList is told, and showRow leaves the fields alone.
    const int index = items.isEmpty() ? -1 : lsvConnections->indexOfTopLevelItem(items.front());
    mList.select(index);
    showRow(index);
}

void dlgConnect::lsvConnections_ColumnClick(int column) {
    if (column < 0 || column >= kColumnTitles.size())
        return;
    // sortStep says whether this click needs a confirmation. For column 0 the question reads "Sort
    // list by caption?", and any answer but OK leaves the order unchanged.
    if (mList.sortStep(column) == ConnectionList::SortStep::Ask &&
        QuestionBox(tr("Sort list by ") + kColumnTitles[column].toLower() + QStringLiteral("?"),
                    MsgStyle::OkCancel | MsgStyle::Question) != MsgResult::Ok)
        return;
    mList.applySort(column);
    refreshList();
}

void dlgConnect::lsvConnections_DblClick() {
    // Connects with what the fields hold. A newly selected row has filled them by now, while edits
    // to a row that was already selected are used as typed.
    cmdConnect_Click();
}

void dlgConnect::cmdMoveUp_Click() {
    if (moveSelectedPastShown(-1))
        refreshList();
}

void dlgConnect::cmdMoveDown_Click() {
    if (moveSelectedPastShown(1))
        refreshList();
}

void dlgConnect::cmdReassign_Click() {
    // Stores the fields in the selected row of mList. On success the group may be new or changed,
    // so the group boxes are refilled before the tree is.
    if (!mList.reassignSelected(fields()))
        return;
    refreshGroups();
    refreshList();
}

void dlgConnect::cmdRemove_Click() {
    if (!mList.removeSelected())
        return;
    refreshGroups();
    // Loads the row that mList selected after the removal. selectShownRow then replaces it with
    // the new-entry row if the filter hides it, and refreshList brings the tree into line last.
    showRow(mList.selected());
    selectShownRow();
    refreshList();
}

// Changes one of the two colours and passes the other on unchanged. With Ctrl the colour goes back
// to its default without asking; otherwise the chooser starts from the current colour, and
// cancelling it changes nothing.
void dlgConnect::labColor_Click(bool background, bool ctrlHeld) {
    std::uint32_t colour = background ? mBackColor : mForeColor;
    if (ctrlHeld)
        colour =
            background ? SavedConnection::kDefaultBackColor : SavedConnection::kDefaultForeColor;
    else if (!prompter().chooseColor(colour))
        return;
    if (background)
        setColors(colour, mForeColor);
    else
        setColors(mBackColor, colour);
}

void dlgConnect::cmdOLEDB_Click() {
    try {
        const QString cnStr = txtCnStr->text();
        // An empty string starts a new link, anything else is opened for editing. No result means
        // there is nothing to take over, and the text box keeps its string.
        const std::optional<QString> linked =
            cnStr.isEmpty() ? dlgDataLink::PromptNew(mLink.progress, this)
                            : dlgDataLink::PromptEdit(mLink.progress, this, cnStr);
        if (linked)
            txtCnStr->setText(*linked);
    } catch (const AppError& e) {
        MsgBox(e.description(), MsgStyle::Critical);
    }
}

void dlgConnect::cmdODBC_Click() {
    // Can be assigned without a check, here and in the four methods below: after Cancel, GetCnStr
    // returns the string it was given.
    txtCnStr->setText(dlgCnODBC::GetCnStr(txtCnStr->text(), this));
}

void dlgConnect::cmdDBAccess_Click() {
    txtCnStr->setText(dlgCnAccess::GetCnStr(txtCnStr->text(), this));
}

void dlgConnect::cmdDBSQLite_Click() {
    txtCnStr->setText(dlgCnSQLite::GetCnStr(txtCnStr->text(), this));
}

void dlgConnect::cmdDBSQLServer_Click() {
    txtCnStr->setText(dlgCnSQLSrv::GetCnStr(txtCnStr->text(), this));
}

void dlgConnect::cmdDBGeneric_Click() {
    txtCnStr->setText(dlgCnGeneric::GetCnStr(txtCnStr->text(), this));
}

// Works in a fixed order: check the input, ask about a clash with a saved caption, hide, connect,
// and only then save the list and update the keyring. Each early return before hide() leaves the
// dialog open and nothing written.
void dlgConnect::cmdConnect_Click() {
    const QString cnStr = txtCnStr->text();
    const QString caption = txtCaption->text();
    if (cnStr.isEmpty()) {
        WarningBox(tr("Please specify a connection string."), MsgStyle::Exclamation);
        return;
    }
    // The plan is made from the fields before connecting and used again in rowsToWrite, so the
    // list is written the way the user agreed to here.
    const ConnectionList::ConnectPlan plan = mList.planConnect(cnStr, caption);
    if (plan.question == ConnectionList::Question::CaptionUsed &&
        QuestionBox(tr("Note: The caption '") + caption + tr("' has already been used."),
                    MsgStyle::OkCancel | MsgStyle::Exclamation) != MsgResult::Ok)
        return;
    if (plan.question == ConnectionList::Question::StringUpdated &&
        QuestionBox(tr("The connection string for '") + caption + tr("' will be updated."),
                    MsgStyle::OkCancel | MsgStyle::Information) != MsgResult::Ok)
        return;

    const Connector& connector = mLink.connect;
    if (!connector) {
        MsgBox(tr("No Database window is available to open the connection."), MsgStyle::Critical);
        return;
    }
    // Taken once, before the connector runs, so the entry saved later is the one that was on show
    // when Connect was pressed.
    const SavedConnection shown = fields();
    ConnectRequest request;
    // A key's pass phrase, which no file keeps, comes back from the keyring.
    request.cnStr = mKeyring && chkRememberPassword->isChecked()
                        ? PasswordKeyring::withSecrets(caption, cnStr)
                        : cnStr;
    request.user = txtUsername->text();
    request.password = txtPassword->text();
    request.caption = caption;
    request.group = shown.group;
    request.loadSchema = chkLoadSchemaFromDB->isChecked();
    request.backColor = mBackColor;
    request.foreColor = mForeColor;

    // Hidden but loaded while the Database window connects; Go shows it again
    // if the connection does not open.
    hide();
    bool connected = false;
    try {
        connected = connector(request);
    } catch (const AppError& e) {
        // The Database window reports its own failures; one that escapes it
        // still leaves the dialog as it was.
        MsgBox(e.description(), MsgStyle::Critical);
    }
    // Also reached after an exception, as connected is still false then. Nothing has been saved,
    // and the dialog stays loaded for Go.
    if (!connected)
        return;

    if (mSettings.canSave()) {
        const QList<SavedConnection> written = mList.rowsToWrite(plan, shown);
        // The keyring follows the file: if the save fails, no password is stored or removed, so
        // the two still describe the same entries.
        if (mSettings.save(written) && mKeyring) {
            // The password goes with the entry as written; the entries the
            // file no longer holds take theirs with them.
            if (!chkRememberPassword->isChecked())
                PasswordKeyring::remove(caption, cnStr);
            else if (!request.password.isEmpty() || !CnStrSecretPieces(request.cnStr).isEmpty())
                PasswordKeyring::write(caption, request.cnStr, request.password);
            PasswordKeyring::forgetRemoved(mLoaded, written);
        }
    }
    unload();
    // Optional callback, called after unload() so that the dialog is already closed when the focus
    // moves.
    if (mLink.focusSqlWindow)
        mLink.focusSqlWindow();
}

void dlgConnect::cmdCancel_Click() {
    reject();
}

// Qt also sends Escape and the window's close button through reject(), so clearing the flag here
// covers them as well as Cancel. Otherwise only hiding for a connect attempt should leave it set.
void dlgConnect::reject() {
    mShowAgain = false;
    QDialog::reject();
}

void dlgConnect::unload() {
    // The flag has to be cleared because the dialog is already hidden at this point, and being
    // hidden alone does not mean it is finished.
    mShowAgain = false;
    done(QDialog::Accepted);
}

// Returns true if the key was used. Without Ctrl, Up and Down return false, so the tree still
// moves its selection with them.
bool dlgConnect::listKey(QKeyEvent* key) {
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    switch (key->key()) {
        case Qt::Key_Equal:
        // On layouts where '=' and '+' share a key, Ctrl with Shift arrives as Plus, so both are
        // accepted.
        case Qt::Key_Plus:
            if (!ctrl)
                return false;
            cmdReassign_Click();
            return true;
        case Qt::Key_Delete:
            cmdRemove_Click();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (!ctrl)
                return false;
            // Moves the row, not the selection.
            if (key->key() == Qt::Key_Up)
                cmdMoveUp_Click();
            else
                cmdMoveDown_Click();
            return true;
        default:
            return false;
    }
}

// Sees the events of the dialog and its child widgets first. Alt+B and Alt+F work from whichever
// control has the focus, while the list keys count only on the tree, so that Del in a text box
// still deletes text.
bool dlgConnect::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool alt = key->modifiers() & Qt::AltModifier;
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        if (alt && (key->key() == Qt::Key_B || key->key() == Qt::Key_F)) {
            // B means background and F foreground. Adding Ctrl to the shortcut resets the colour,
            // as Ctrl with a click does.
            labColor_Click(key->key() == Qt::Key_B, ctrl);
            return true;
        }
        // The dialog has no help of its own; the keyring check box and the
        // group boxes have a page.
        if (watched == chkRememberPassword && key->key() == Qt::Key_F1 &&
            key->modifiers() == Qt::NoModifier) {
            HelpTopic(kKeyringHelp);
            return true;
        }
        const bool onGroup =
            watched == cboGroup || watched == cboGroup->lineEdit() || watched == cboGroupFilter;
        if (onGroup && key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            HelpTopic(kGroupsHelp);
            return true;
        }
        if ((watched == lsvConnections || watched == lsvConnections->viewport()) && listKey(key))
            return true;
    } else if (event->type() == QEvent::MouseButtonRelease && watched == labColor) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A button pressed on the label but released outside it does nothing, as with an ordinary
        // push button. Left sets the background; another button sets the foreground.
        if (labColor->rect().contains(mouse->position().toPoint())) {
            labColor_Click(mouse->button() == Qt::LeftButton,
                           mouse->modifiers() & Qt::ControlModifier);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
