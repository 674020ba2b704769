// The Database window's keyboard shortcuts. The window sees every key before
// the focused control does, so a shortcut works wherever the focus is.
#include "query/ui/frmRecords.h"

#include "app/ui/FrameHost.h"
#include "records/CellValue.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QToolButton>

namespace {

// Routes the window's keys through an event filter set on the whole application, which acts only
// on events for the focused widget, the history buttons or the warning label. Each key can arrive
// twice: first as a ShortcutOverride, where the filter only claims it, then as a KeyPress, where
// the command runs. Both passes ask matchShortcut, which turns key and modifiers into one of these
// values, and HandleShortcut carries the value out. Keys it does not match go on to the filter
// box's Esc, the grid's copy commands and GridKey, in that order. A key added to one pass usually
// has to be added to the other, or a menu may take it first.
enum class Shortcut {
    None,
    ToggleLock,
    Accept,
    Reject,
    ShowSql,
    Back,
    ForwardTags,
    Forward,
    BackMenu,
    ForwardMenu,
    RequeryTags,
    Requery,
    FocusSqlWindow,
    Reconnect,
    FocusCatalog,
    ShowErrors,
    ShowProperties,
    SortAscending,
    SortDescending,
    SortOriginal,
    Filter,
    Find,
    FindNext,
    FindPrevious,
};

// The first shortcut the key matches, checked in the window's order.
Shortcut matchShortcut(int key, Qt::KeyboardModifiers shift) {
    // Drops other flags such as the keypad one, which macOS sets for arrow keys and which would
    // make the exact comparisons below fail.
    shift &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    const bool ctrl = shift & Qt::ControlModifier;
    const bool alt = shift & Qt::AltModifier;
    const bool exactlyCtrl = shift == Qt::ControlModifier;
    const bool exactlyCtrlAlt = shift == (Qt::ControlModifier | Qt::AltModifier);
    if (exactlyCtrl && key == Qt::Key_L)
        return Shortcut::ToggleLock;
    if (exactlyCtrl && key == Qt::Key_S)
        return Shortcut::Accept;
    if (exactlyCtrl && key == Qt::Key_R)
        return Shortcut::Reject;
    if (exactlyCtrl && key == Qt::Key_Q)
        return Shortcut::ShowSql;
    // Only Alt is required, so Ctrl+Alt+Left and Alt+Shift+Left go back too.
    if (alt && key == Qt::Key_Left)
        return Shortcut::Back;
    // Ctrl decides between the two forward commands: Ctrl+Alt+Right gives ForwardTags, Alt+Right
    // gives Forward. The tests exclude each other, so their order does not matter.
    if (alt && ctrl && key == Qt::Key_Right)
        return Shortcut::ForwardTags;
    if (alt && !ctrl && key == Qt::Key_Right)
        return Shortcut::Forward;
    if (alt && key == Qt::Key_Up)
        return Shortcut::BackMenu;
    if (alt && key == Qt::Key_Down)
        return Shortcut::ForwardMenu;
    // Shift is not looked at here or in the next test: Ctrl+Shift+F5 counts as Ctrl+F5, and
    // Shift+F5 as F5.
    if (!alt && ctrl && key == Qt::Key_F5)
        return Shortcut::RequeryTags;
    if (!alt && !ctrl && key == Qt::Key_F5)
        return Shortcut::Requery;
    // Alt+F6 alone is excluded; F6 with Ctrl or Shift matches as well.
    if (!alt && key == Qt::Key_F6)
        return Shortcut::FocusSqlWindow;
    // Ctrl+C and Ctrl+Shift+C are not matched in this function, because they copy only while the
    // grid has the focus; GridCommandKey tests them.
    if (exactlyCtrlAlt && key == Qt::Key_C)
        return Shortcut::Reconnect;
    if (exactlyCtrlAlt && key == Qt::Key_D)
        return Shortcut::FocusCatalog;
    if (exactlyCtrlAlt && key == Qt::Key_E)
        return Shortcut::ShowErrors;
    if (exactlyCtrlAlt && key == Qt::Key_P)
        return Shortcut::ShowProperties;
    // The grid's commands (frmRecordsGrid.cpp).
    const bool exactlyCtrlShift = shift == (Qt::ControlModifier | Qt::ShiftModifier);
    // These keys, down to FindPrevious, must agree with the sequences createGridCommands shows in
    // the menu.
    if (exactlyCtrlShift && key == Qt::Key_A)
        return Shortcut::SortAscending;
    if (exactlyCtrlShift && key == Qt::Key_D)
        return Shortcut::SortDescending;
    if (exactlyCtrlShift && key == Qt::Key_U)
        return Shortcut::SortOriginal;
    if (exactlyCtrlShift && key == Qt::Key_F)
        return Shortcut::Filter;
    if (exactlyCtrl && key == Qt::Key_F)
        return Shortcut::Find;
    if (exactlyCtrl && key == Qt::Key_G)
        return Shortcut::FindNext;
    if (exactlyCtrlShift && key == Qt::Key_G)
        return Shortcut::FindPrevious;
    // Leaves the key to the later steps of eventFilter and then to the focused control.
    return Shortcut::None;
}

// Keys the grid acts on itself, kept from the menus' shortcuts while it has
// the focus.
bool isGridKey(int key, Qt::KeyboardModifiers shift) {
    shift &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // Without modifiers only these keys are kept. Delete with Shift, for example, is not one of
    // them and stays open to a menu's shortcut.
    if (shift == Qt::NoModifier)
        return key == Qt::Key_F1 || key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F4 ||
               key == Qt::Key_F7 || key == Qt::Key_Delete;
    return shift == Qt::ControlModifier && key == Qt::Key_A;
}

}  // namespace

// Returns true when the key belongs to the window, whether or not its command ran, so a key whose
// button is hidden or disabled does not end up in a cell. Key releases are turned down, which
// keeps each command to the press.
bool frmRecords::HandleShortcut(int key, Qt::KeyboardModifiers shift, bool keyUp) {
    if (keyUp)
        return false;
    // A matching key is consumed even when its command is hidden or disabled.
    switch (matchShortcut(key, shift)) {
        case Shortcut::None:
            return false;
        case Shortcut::ToggleLock:
            chkLock->click();
            break;
        case Shortcut::Accept:
            // Only hiding has to be tested: click() does nothing on a disabled button.
            if (!cmdAccept->isHidden())
                cmdAccept->click();
            break;
        case Shortcut::Reject:
            if (!cmdReject->isHidden())
                cmdReject->click();
            break;
        case Shortcut::ShowSql:
            // The handler is called directly rather than through click(), so the enabled state has
            // to be tested here. The history and requery cases test their buttons for the same
            // reason.
            if (cmdProperties->isEnabled())
                cmdProperties_Click();
            break;
        case Shortcut::Back:
            if (cmdHistoryBack->isEnabled())
                cmdHistoryBack_Click();
            break;
        case Shortcut::ForwardTags:
            if (!cmdHistoryForwardTags->isHidden())
                cmdHistoryForwardTags_Click();
            break;
        case Shortcut::Forward:
            if (cmdHistoryForward->isEnabled())
                cmdHistoryForward_Click();
            break;
        case Shortcut::BackMenu:
            if (cmdHistoryBack->isEnabled())
                ShowHistoryMenu(false);
            break;
        case Shortcut::ForwardMenu:
            if (cmdHistoryForward->isEnabled())
                ShowHistoryMenu(true);
            break;
        case Shortcut::RequeryTags:
            if (!cmdRequeryTags->isHidden())
                cmdRequeryTags_Click();
            break;
        case Shortcut::Requery:
            if (cmdRequery->isEnabled())
                cmdRequery_Click();
            break;
        case Shortcut::FocusSqlWindow:
            // Without a frame there is nothing to focus, but the key still counts as handled.
            if (FrameHost* frame = frameHost())
                frame->focusSqlWindow();
            break;
        case Shortcut::Reconnect:
            cmdReconnect_Click();
            break;
        case Shortcut::FocusCatalog:
            if (!cboCatalog->isHidden() && cboCatalog->focusPolicy() != Qt::NoFocus)
                cboCatalog->setFocus();
            break;
        case Shortcut::ShowErrors:
            if (!cmdCnErrors->isHidden())
                cmdCnErrors_Click();
            break;
        case Shortcut::ShowProperties:
            ShowProperties();
            break;
        case Shortcut::SortAscending:
            // The sort, filter and find keys do not consult their menu actions; the sortable() and
            // hidden-grid tests inside those commands decide whether anything happens.
            mnuSort_Click(Qt::AscendingOrder);
            break;
        case Shortcut::SortDescending:
            mnuSort_Click(Qt::DescendingOrder);
            break;
        case Shortcut::SortOriginal:
            mnuSortOriginal_Click();
            break;
        case Shortcut::Filter:
            mnuFilter_Click();
            break;
        case Shortcut::Find:
            mnuFind_Click();
            break;
        case Shortcut::FindNext:
            FindAgain(false);
            break;
        case Shortcut::FindPrevious:
            FindAgain(true);
            break;
    }
    return true;
}

void frmRecords::installKeyPreview(QWidget*) {
    // Installed on the application, not on one widget, so eventFilter gets the events of other
    // windows too and has to check the target itself.
    qApp->installEventFilter(this);
}

bool frmRecords::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            // Asked before the focus test below, because Esc may also cancel the fetch from the
            // frame outside this window. For the same reason it wins over the Esc that clears the
            // filter box.
            if (cancelKey(watched, static_cast<QKeyEvent*>(event))) {
                event->accept();
                // The ShortcutOverride pass only claims Esc; cancelling there as well would act
                // before the key press arrives.
                if (event->type() == QEvent::KeyPress)
                    cancelFetch();
                return true;
            }
            QWidget* focus = QApplication::focusWidget();
            // An unhandled key press is offered to the parent widgets in turn, and each offer
            // passes through here. Comparing with the focused widget lets the key act once, and
            // only for a focus inside this window.
            if (watched != focus || !focus || (focus != this && !isAncestorOf(focus)))
                break;
            auto* key = static_cast<QKeyEvent*>(event);
            // Accepting the override makes Qt send the key as an ordinary KeyPress instead of
            // triggering a shortcut. GridCommandKey is called with check set, so nothing is copied
            // yet.
            if (event->type() == QEvent::ShortcutOverride) {
                // Keep the key from the menus' shortcuts: it is this window's.
                if (matchShortcut(key->key(), key->modifiers()) != Shortcut::None ||
                    ((focus == DataGrid || DataGrid->isAncestorOf(focus)) &&
                     (isGridKey(key->key(), key->modifiers()) ||
                      GridCommandKey(key->key(), key->modifiers(), true))) ||
                    (focus == txtFilter && key->key() == Qt::Key_Escape)) {
                    event->accept();
                    return true;
                }
                break;
            }
            if (HandleShortcut(key->key(), key->modifiers(), false))
                return true;
            if (focus == txtFilter && key->key() == Qt::Key_Escape) {
                clearFilter();
                return true;
            }
            if (focus == DataGrid || DataGrid->isAncestorOf(focus)) {
                // Comes before GridKey, so copying several cells is settled first; a lone cell's
                // Ctrl+C is declined and goes on.
                if (GridCommandKey(key->key(), key->modifiers(), false))
                    return true;
                if (GridKey(key->key(), key->modifiers(), false))
                    return true;
                // Control characters other than the editing ones never reach a cell.
                const QString text = key->text();
                if (text.size() == 1 && !KeepsTypedCharacter(text.at(0).unicode()))
                    return true;
            }
            break;
        }
        case QEvent::KeyRelease: {
            QWidget* focus = QApplication::focusWidget();
            if (watched != focus || !focus || (focus != DataGrid && !DataGrid->isAncestorOf(focus)))
                break;
            auto* key = static_cast<QKeyEvent*>(event);
            // A held key produces repeated releases; only the real one is passed on to GridKey.
            if (!key->isAutoRepeat() && GridKey(key->key(), key->modifiers(), true))
                return true;
            break;
        }
        case QEvent::MouseButtonRelease:
            // Right releases open the history menu for that direction. Other buttons fall through,
            // so an ordinary click still works.
            if ((watched == cmdHistoryBack || watched == cmdHistoryForward) &&
                static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
                // On a disabled button no menu opens, but the release is consumed all the same.
                if (static_cast<QWidget*>(watched)->isEnabled())
                    ShowHistoryMenu(watched == cmdHistoryForward);
                return true;
            }
            break;
        case QEvent::MouseButtonDblClick:
            if (watched == lblWarning) {
                lblWarning_DblClick();
                return true;
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}
