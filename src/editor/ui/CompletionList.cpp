/*
 * Draws and drives the pop-up list of completion choices, over a model that holds a range of a
 * shared index. showChoices() fills the model and selects a row, popUp() sizes, places and focuses
 * the list, and hideChoices() empties it and gives the focus back to the editor. Typed keys go
 * first to the attached completion, and those it declines go to the view's own navigation.
 * Scrolling counts in rows: the vertical bar's value is the first visible row, and geometry, hit
 * testing and painting derive from it and from one common row height.
 */
#include "editor/ui/CompletionList.h"

#include "app/Twips.h"
#include "app/ui/ScreenReader.h"
#include "editor/CompletionModel.h"
#include "editor/ui/AccessibleCompletionList.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

constexpr int kListWidthTwips = 2415;

}  // namespace

CompletionList::CompletionList(QWidget* parent, QWidget* editor)
    : QAbstractItemView(parent), mModel(new CompletionModel(this)), mEditor(editor) {
    // Comes first so that the factory is in place before Qt makes an accessible object for this
    // list.
    InstallCompletionListAccessibility();
    setObjectName(QStringLiteral("lstOptions"));
    setAccessibleName(QStringLiteral("Completion list"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setModel(mModel);
    setFocusPolicy(Qt::StrongFocus);
}

void CompletionList::showChoices(std::shared_ptr<const CompletionIndex> index,
                                 CompletionIndex::Range range, qsizetype row) {
    // The row counts within the new range, so the range must be set before the row is selected.
    mModel->setRange(std::move(index), range);
    selectRow(row);
}

void CompletionList::popUp(const QRect& caret, const QRect& editor) {
    const int rows = CompletionRows(mModel->rowCount());
    // sizeHintForRow() gives -1 when there are no rows; the minimum keeps the height positive.
    const int rowHeight = std::max(1, sizeHintForRow(0));
    const QSize size(TwipsToPixels(kListWidthTwips), rowHeight * rows + 2 * frameWidth());
    setGeometry(PlaceCompletionList(caret, editor, size));
    // scrollTo() below works through the scroll bar, which limits values to its range, so the
    // range must fit the new rows first.
    updateGeometries();
    raise();
    show();
    setFocus(Qt::PopupFocusReason);
    // selectRow() scrolls only a visible list, so a row chosen before the list was shown is
    // brought into view here.
    scrollTo(currentIndex());
    // The current row was set while the list had no focus yet, so it is told again now that the
    // focus event can go with it.
    tellCurrentChoice();
}

void CompletionList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QAbstractItemView::currentChanged(current, previous);
    tellCurrentChoice();
}

void CompletionList::tellCurrentChoice() {
    const QModelIndex current = currentIndex();
    if (!ScreenReaderListens() || !current.isValid())
        return;
    // A focus event is sent only when the list really has the focus. The child number is the row,
    // which is how the accessible list numbers its children.
    if (hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(current.row());
        TellScreenReader(focus);
    }
    QAccessibleEvent selection(this, QAccessible::Selection);
    selection.setChild(current.row());
    TellScreenReader(selection);
}

void CompletionList::hideChoices() {
    // Read before hide(), because a hidden widget loses the focus and the editor would then not
    // get it back.
    const bool focused = hasFocus();
    hide();
    mModel->clear();
    if (focused && mEditor)
        mEditor->setFocus(Qt::OtherFocusReason);
}

qsizetype CompletionList::selectedRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void CompletionList::selectRow(qsizetype row) {
    const QModelIndex index = mModel->index(int(row), 0);
    setCurrentIndex(index);
    if (isVisible())
        scrollTo(index);
}

QString CompletionList::entry(int row) const {
    return mModel->entry(row);
}

QString CompletionList::selectedEntry() const {
    return mModel->entry(int(selectedRow()));
}

void CompletionList::keyPressEvent(QKeyEvent* event) {
    // The completion takes keys as text, so Escape, Backspace and Enter are given their control
    // characters when the event carries none.
    QString text = event->text();
    if (text.isEmpty()) {
        // Some platforms give these keys no text.
        if (event->key() == Qt::Key_Escape)
            text = QStringLiteral("\x1b");
        else if (event->key() == Qt::Key_Backspace)
            text = QStringLiteral("\b");
        else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            text = QStringLiteral("\r");
    }
    // The arrows, Page Up and Down, Home and End move in the list as usual.
    if (mCompletion && mCompletion->keyPress(text)) {
        // A key the completion has used must not reach the view as well, which could move the
        // current row.
        event->accept();
        return;
    }
    QAbstractItemView::keyPressEvent(event);
}

void CompletionList::focusOutEvent(QFocusEvent* event) {
    QAbstractItemView::focusOutEvent(event);
    // A click elsewhere or Tab closes the list; the popup's own menus do not.
    if (event->reason() != Qt::PopupFocusReason && mCompletion)
        mCompletion->cancel();
}

void CompletionList::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || !mCompletion) {
        QAbstractItemView::mouseDoubleClickEvent(event);
        return;
    }
    // AcceptOption() is not told the row, so the clicked one is made current first.
    setCurrentIndex(index);
    mCompletion->AcceptOption(QString());
}

int CompletionList::rowHeight() const {
    // Every row is as high as the first; with no rows, as a line of text.
    if (mModel->rowCount() > 0) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        // At least 1, because visibleRows() and indexAt() divide by it.
        return std::max(1, itemDelegate()->sizeHint(option, mModel->index(0, 0)).height());
    }
    return fontMetrics().height();
}

int CompletionList::sizeHintForRow(int row) const {
    return row >= 0 && row < mModel->rowCount() ? rowHeight() : -1;
}

int CompletionList::visibleRows() const {
    // Counts whole rows: a viewport of 100 pixels with rows of 18 shows 5. A viewport lower than
    // one row still counts as 1, which keeps paging and scrolling moving.
    return std::max(1, viewport()->height() / rowHeight());
}

int CompletionList::firstVisibleRow() const {
    return verticalScrollBar()->value();
}

int CompletionList::verticalOffset() const {
    // The base class expects pixels here, while the scroll bar holds a row number.
    return firstVisibleRow() * rowHeight();
}

QRect CompletionList::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != mModel)
        return QRect();
    const int h = rowHeight();
    // With row 5 first and rows 18 high, row 7 starts at y 36 and row 3 at -36, above the
    // viewport.
    return QRect(0, (index.row() - firstVisibleRow()) * h, viewport()->width(), h);
}

void CompletionList::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid())
        return;
    const int row = index.row();
    const int first = firstVisibleRow();
    const int shown = visibleRows();
    int top = first;
    switch (hint) {
        case PositionAtTop:
            top = row;
            break;
        case PositionAtBottom:
            top = row - shown + 1;
            break;
        case PositionAtCenter:
            top = row - shown / 2;
            break;
        case EnsureVisible:
            // Scrolls no further than needed. With first 5 and 8 rows shown, rows 5 to 12 are in
            // view: row 13 gives top 6, and row 12 changes nothing.
            if (row < first)
                top = row;
            else if (row >= first + shown)
                top = row - shown + 1;
            break;
    }
    // The scroll bar limits the value to its range, so a negative or too large top needs no check
    // above.
    verticalScrollBar()->setValue(top);
}

QModelIndex CompletionList::indexAt(const QPoint& point) const {
    // Integer division rounds toward zero, so without this test a point slightly above the
    // viewport would hit the first visible row.
    if (point.y() < 0)
        return QModelIndex();
    const int row = firstVisibleRow() + point.y() / rowHeight();
    return row < mModel->rowCount() ? mModel->index(row, 0) : QModelIndex();
}

QModelIndex CompletionList::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    const int count = mModel->rowCount();
    if (count == 0)
        return QModelIndex();
    const int current = currentIndex().isValid() ? currentIndex().row() : 0;
    // A page is one row less than what is shown, so that one row stays in view as a landmark: 8
    // visible rows move by 7.
    const int page = std::max(1, visibleRows() - 1);
    int row = current;
    switch (action) {
        case MoveUp:
        case MovePrevious:
            row = current - 1;
            break;
        case MoveDown:
        case MoveNext:
            row = current + 1;
            break;
        case MovePageUp:
            row = current - page;
            break;
        case MovePageDown:
            row = current + page;
            break;
        case MoveHome:
            row = 0;
            break;
        case MoveEnd:
            row = count - 1;
            break;
        default:
            break;
    }
    // Moves past either end stop at the first or last row; they do not wrap around.
    return mModel->index(std::clamp(row, 0, count - 1), 0);
}

void CompletionList::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) {
    // Only the rectangle's top left corner counts, as the list selects a single row.
    const QModelIndex index = indexAt(rect.normalized().topLeft());
    if (index.isValid())
        selectionModel()->select(index, flags);
}

QRegion CompletionList::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        const QRect top = visualRect(mModel->index(range.top(), 0));
        const QRect bottom = visualRect(mModel->index(range.bottom(), 0));
        // Rows in a range are contiguous, so uniting the first and last rectangles covers those
        // between; the part outside the viewport is cut off.
        region += top.united(bottom).intersected(viewport()->rect());
    }
    return region;
}

void CompletionList::updateGeometries() {
    const int count = mModel->rowCount();
    const int shown = visibleRows();
    QScrollBar* bar = verticalScrollBar();
    bar->setSingleStep(1);
    bar->setPageStep(shown);
    // The largest value puts the last row at the bottom: 20 rows with 8 shown give 12, so rows 12
    // to 19 fill the last page. When all rows fit, the range is 0 and nothing scrolls.
    bar->setRange(0, std::max(0, count - shown));
    QAbstractItemView::updateGeometries();
}

void CompletionList::scrollContentsBy(int, int) {
    // The distances come from the scroll bar and so are rows, not pixels; the whole viewport is
    // repainted instead of being shifted by them.
    viewport()->update();
}

void CompletionList::resizeEvent(QResizeEvent* event) {
    QAbstractItemView::resizeEvent(event);
    // The new height changes how many rows fit, and with it the page step and the range.
    updateGeometries();
}

void CompletionList::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const int count = mModel->rowCount();
    const int first = firstVisibleRow();
    // One row more than fits whole, so that a row cut off at the bottom edge is painted too.
    const int last = std::min(count, first + visibleRows() + 1);
    const QModelIndex current = currentIndex();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int row = first; row < last; ++row) {
        const QModelIndex index = mModel->index(row, 0);
        QStyleOptionViewItem o = option;
        o.rect = visualRect(index);
        // The common option carries the widget's own focus state, which would mark every row; both
        // flags are cleared and set again for the rows they apply to.
        o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        if (selectionModel()->isSelected(index))
            o.state |= QStyle::State_Selected;
        if (index == current && hasFocus())
            o.state |= QStyle::State_HasFocus;
        itemDelegate()->paint(&painter, o, index);
    }
}
