// The frame's commands for groups of saved connections (Connect Group, Close
// Group) and for a work area of many windows (the tabbed view, arranging
// after a connect, the Window menu's list with the windows' colours).
#include "app/AppGlobals.h"
#include "app/MessageBoxes.h"
#include "app/Prompter.h"
#include "app/ui/ColorPalette.h"
#include "connections/ConnectionGroups.h"
#include "connections/ConnectionString.h"
#include "connections/GroupConnect.h"
#include "connections/PasswordKeyring.h"
#include "connections/SettingsFile.h"
#include "connections/ui/dlgConnectGroup.h"
#include "query/QuerySession.h"
#include "query/ui/dlgAsync.h"
#include "query/ui/frmRecords.h"
#include "shell/frmMDI.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <algorithm>

namespace {

// The dynamic property of a Database window naming the group it was opened from.
const char* const kGroupProperty = "dorvexGroup";

// Reads the settings file on each call and caches nothing, so connections saved since the last
// command are found.
QList<SavedConnection> savedConnections() {
    SettingsFile settings;
    settings.load(globals().settingsFile, globals().legacySettingsFile);
    return settings.connections();
}

// A small square of the window's grid colours: its background, framed and
// marked in its text colour.
QIcon colourIcon(const GridColours& colours) {
    QPixmap square(16, 16);
    square.fill(ToQColor(colours.back));
    QPainter p(&square);
    p.setPen(ToQColor(colours.fore));
    // A one-pixel pen draws the right and bottom edges at x + width and y + height, here pixel 15,
    // the last of the 16; a width of 16 would put them outside.
    p.drawRect(0, 0, 15, 15);
    // Covers columns 4 to 11 and rows 7 and 8, which leaves 4 pixels at either side and 7 above
    // and below.
    p.fillRect(4, 7, 8, 2, ToQColor(colours.fore));
    return QIcon(square);
}

}  // namespace

// Needs menuDatabase and menuWindow to exist. These items start enabled; with no group to offer,
// their commands show a message instead.
void frmMDI::createGroupItems() {
    mnuDatabaseConnectGroup =
        addGroupItem(menuDatabase, "mnuDatabaseConnectGroup", QStringLiteral("Connect &Group..."),
                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    connect(mnuDatabaseConnectGroup, &QAction::triggered, this,
            &frmMDI::mnuDatabaseConnectGroup_Click);
    mnuWindowTabbed =
        addGroupItem(menuWindow, "mnuWindowTabbed", QStringLiteral("Ta&bbed View"), {});
    mnuWindowTabbed->setCheckable(true);
    connect(mnuWindowTabbed, &QAction::triggered, this, &frmMDI::mnuWindowTabbed_Click);
    mnuWindowCloseGroup =
        addGroupItem(menuWindow, "mnuWindowCloseGroup", QStringLiteral("Close Gro&up..."), {});
    connect(mnuWindowCloseGroup, &QAction::triggered, this, &frmMDI::mnuWindowCloseGroup_Click);
    // The shortcut works while a Database window's menus replace the frame's.
    addAction(mnuDatabaseConnectGroup);
}

QAction* frmMDI::addGroupItem(QMenu* menu, const char* name, const QString& caption,
                              const QKeySequence& shortcut) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    item->setShortcut(shortcut);
    return item;
}

// A window without the property gives an invalid QVariant, whose string is empty, so "no window"
// and "no group" read the same.
QString frmMDI::windowGroup(const frmRecords* window) {
    return window ? window->property(kGroupProperty).toString() : QString();
}

// The group is stored on the window itself and goes with it, so there is no list to keep in step.
// The window must not be null.
void frmMDI::setWindowGroup(frmRecords* window, const QString& group) {
    window->setProperty(kGroupProperty, group);
}

void frmMDI::mnuDatabaseConnectGroup_Click() {
    const QList<GroupChoice> groups = GroupChoices(savedConnections());
    if (groups.isEmpty()) {
        MsgBox(QStringLiteral("No saved connection belongs to a group. Give connections a group "
                              "in the Connect dialog's Group box."),
               MsgStyle::Information);
        return;
    }
    const std::optional<QString> group =
        dlgConnectGroup::Pick(this, dlgConnectGroup::Purpose::Connect, groups);
    // No value means nothing was picked, and nothing is opened.
    if (group)
        ConnectGroup(*group);
}

void frmMDI::mnuWindowCloseGroup_Click() {
    QStringList names;
    // One name per window, repeats and the empty names of ungrouped windows included;
    // GroupChoicesOf makes the choices from them.
    for (const frmRecords* window : databaseWindows())
        names.append(windowGroup(window));
    const QList<GroupChoice> groups = GroupChoicesOf(names);
    if (groups.isEmpty()) {
        MsgBox(QStringLiteral("No Database window was opened from a group."),
               MsgStyle::Information);
        return;
    }
    const std::optional<QString> group =
        dlgConnectGroup::Pick(this, dlgConnectGroup::Purpose::Close, groups);
    if (group)
        CloseGroup(*group);
}

// Goes over the members twice. The first pass makes a window for each and adds its connect to one
// operation; after the wait the second pass hands each window its outcome. members[i], windows[i]
// and outcome(i) belong together, so each member must add exactly one window and one connect, in
// the same order.
int frmMDI::ConnectGroup(const QString& group) {
    const QList<SavedConnection> members = GroupMembers(savedConnections(), group);
    if (members.isEmpty()) {
        WarningBox(
            QStringLiteral("The group '") + group + QStringLiteral("' holds no saved connection."),
            MsgStyle::Exclamation);
        return 0;
    }
    // Each connect starts as soon as its window is made, on its own
    // connection's worker, and goes on while the next windows are made; the
    // progress counts them as they open.
    const bool keyring = PasswordKeyring::available();
    GroupConnectOperation connecting;
    QList<frmRecords*> windows;
    for (const SavedConnection& m : members) {
        QString password;
        // A password the keyring does not hold becomes an empty one, and the connect is tried all
        // the same.
        if (keyring)
            password = PasswordKeyring::read(m.caption, m.connectionString).value_or(QString());
        frmRecords* window = NewDatabaseWindow();
        window->session()->setConnectionString(m.connectionString);
        // The session is given the same password as the operation below, so the two agree on how
        // the window was connected.
        window->session()->setCredentials(QString(), password);
        connecting.add(*window->session()->connection(), QString(), password);
        windows.append(window);
    }
    // Called once, after the last add and before the wait.
    connecting.allAdded();
    // What became of each connection is read from its own outcome below, so one failure does not
    // hide the others that opened.
    progressDialog().Await(connecting);

    // The windows show one after another, arranged once at the end.
    QList<GroupFailure> failures;
    int cancelled = 0;
    // Makes arrangeConnected return at once while the windows are shown. It has to be cleared
    // before the call after the loop, or that one would do nothing either.
    mConnectingGroup = true;
    for (qsizetype i = 0; i < members.size(); ++i) {
        const SavedConnection& m = members[i];
        const GroupConnectOperation::Outcome& outcome = connecting.outcome(int(i));
        const bool opened = outcome.state == GroupConnectOperation::State::Connected;
        // Only a window that opened gets the group, so Close Group does not match the others. It
        // is set before ConnectOpened, which may therefore rely on it.
        if (opened)
            setWindowGroup(windows[i], m.group);
        // Called for failed and cancelled connects too, with opened false, so each window made
        // above learns how its connect ended.
        windows[i]->ConnectOpened(opened, m.connectionString, m.caption, false,
                                  {m.backColor, m.foreColor});
        // A connection without a caption is named by its connection string, with the passwords
        // masked because the text is shown. Cancelled ones are counted, not named.
        if (outcome.state == GroupConnectOperation::State::Failed)
            failures.append(
                {m.caption.isEmpty() ? MaskCnStrPasswords(m.connectionString) : m.caption,
                 outcome.message});
        else if (outcome.state == GroupConnectOperation::State::Cancelled)
            ++cancelled;
    }
    mConnectingGroup = false;
    arrangeConnected();
    if (!failures.isEmpty() || cancelled > 0) {
        // Of 40 members with 37 connected, 2 failed and 1 cancelled, the text is made from 37, 40,
        // the two failures and 1. The group's name is taken from the first member, as it was
        // saved, not from the argument.
        QString text = GroupFailuresText(members.front().group, connecting.connectedCount(),
                                         int(members.size()), failures, cancelled);
        prompter().showNotedText(dlgConnectGroup::helpTopic(dlgConnectGroup::Purpose::Connect),
                                 text, QString(), 9600, 6300, false, false,
                                 QStringLiteral("Connect Group"));
    }
    // Comes last, because the new windows and the text window can take the focus.
    focusSqlWindow();
    return connecting.connectedCount();
}

int frmMDI::CloseGroup(const QString& group) {
    int closed = 0;
    // databaseWindows() returns a copy. A window that closes leaves mDatabaseWindows, which would
    // upset a loop over the member itself.
    for (frmRecords* window : databaseWindows()) {
        if (!SameGroup(windowGroup(window), group))
            continue;
        auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        // close() returns false when the window refuses; it then stays open and uncounted, and the
        // loop goes on to the next.
        if (sub && sub->close())
            ++closed;
    }
    return closed;
}

bool frmMDI::tabbedView() const {
    return mMdiArea->viewMode() == QMdiArea::TabbedView;
}

void frmMDI::setTabbedView(bool tabbed) {
    mMdiArea->setViewMode(tabbed ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    mMdiArea->setTabsClosable(true);
    mMdiArea->setTabsMovable(true);
    // setChecked does not emit triggered, so the menu command is not run again. It keeps the mark
    // right when arrangeConnected switches the view.
    mnuWindowTabbed->setChecked(tabbed);
}

void frmMDI::mnuWindowTabbed_Click() {
    // Goes by the area's view mode, not by the item's check mark, which Qt has already toggled by
    // now.
    const bool tabbed = !tabbedView();
    setTabbedView(tabbed);
    // Turned off with many windows open: not switched on again behind the
    // user's back until there are fewer.
    if (!tabbed && DBWindowCount() >= kTabbedViewAt)
        mTabsDeclined = true;
    // Runs after mTabsDeclined is set; otherwise the arranging could not know of the refusal and
    // might bring the tabs straight back.
    if (!tabbed)
        arrangeConnected();
}

void frmMDI::arrangeConnected() {
    if (mConnectingGroup)
        return;
    // Below the threshold an earlier refusal is forgotten, so reaching it again may switch to
    // tabs.
    if (DBWindowCount() < kTabbedViewAt)
        mTabsDeclined = false;
    WorkAreaState area;
    // Two different counts: the shown child windows that share the area, whatever their kind, and
    // the Database windows alone.
    area.windows = int(arrangedWindows().size());
    area.databaseWindows = DBWindowCount();
    area.areaHeight = mMdiArea->viewport()->height();
    area.tabbed = tabbedView();
    area.tabsDeclined = mTabsDeclined;
    switch (arrangeAfterConnect(area)) {
        case ConnectArrangement::Tile:
            tile(TileDirection::Horizontal);
            break;
        case ConnectArrangement::Cascade:
            cascade();
            break;
        case ConnectArrangement::Tabs:
            setTabbedView(true);
            break;
        case ConnectArrangement::AsIs:
            break;
    }
}

void frmMDI::addWindowListItems(QMenu* menu) {
    // A Database window's own Window menu offers the work area's commands too.
    if (menu != menuWindow && !menu->actions().contains(mnuWindowTabbed)) {
        // The check above keeps the items from being added again each time the same menu is
        // filled. They are the frame's own actions, so the check mark is shared by every menu that
        // shows them.
        menu->addSeparator();
        menu->addAction(mnuWindowTabbed);
        menu->addAction(mnuWindowCloseGroup);
    }
    mnuWindowTabbed->setChecked(tabbedView());
}

void frmMDI::decorateWindowListItem(QAction* item, QMdiSubWindow* sub) {
    const auto* records = qobject_cast<frmRecords*>(sub->widget());
    // Windows of other kinds, and Database windows without colours of their own, keep a plain
    // entry.
    if (!records || !records->colours())
        return;
    item->setIcon(colourIcon(*records->colours()));
    // Set on the item itself, so the icon shows even where the application hides icons in menus.
    item->setIconVisibleInMenu(true);
}

void frmMDI::cascade() {
    const QList<QMdiSubWindow*> windows = arrangedWindows();
    // One title bar lower each.
    const int step = std::max(
        8, mMdiArea->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, mMdiArea) + 4);
    // A title bar of 24 pixels gives a step of 28; one under 4 pixels still gives 8, so the
    // windows never lie exactly on top of each other for want of a step.
    placeWindows(windows, cascadeRects(mMdiArea->viewport()->rect(), int(windows.size()), step));
}
