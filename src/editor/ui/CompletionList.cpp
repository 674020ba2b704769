#include "editor/ui/CompletionList.h"

#include "app/Twips.h"
#include "editor/CompletionModel.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

constexpr int kListWidthTwips = 2415;

}  // namespace

CompletionList::CompletionList(QWidget* parent, QWidget* editor)
    : QListView(parent), mModel(new CompletionModel(this)), mEditor(editor) {
    setObjectName(QStringLiteral("lstOptions"));
    setAccessibleName(QStringLiteral("Completion list"));
    // Every row alike: the view asks for the visible rows only, whatever the
    // number of entries.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setModel(mModel);
    setFocusPolicy(Qt::StrongFocus);
}

void CompletionList::showChoices(std::shared_ptr<const CompletionIndex> index,
                                 CompletionIndex::Range range, qsizetype row) {
    mModel->setRange(std::move(index), range);
    selectRow(row);
}

void CompletionList::popUp(const QRect& caret, const QRect& editor) {
    const int rows = CompletionRows(mModel->rowCount());
    const int rowHeight = std::max(1, sizeHintForRow(0));
    const QSize size(TwipsToPixels(kListWidthTwips), rowHeight * rows + 2 * frameWidth());
    setGeometry(PlaceCompletionList(caret, editor, size));
    raise();
    show();
    setFocus(Qt::PopupFocusReason);
    scrollTo(currentIndex());
}

void CompletionList::hideChoices() {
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
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void CompletionList::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    // A click elsewhere or Tab closes the list; the popup's own menus do not.
    if (event->reason() != Qt::PopupFocusReason && mCompletion)
        mCompletion->cancel();
}

void CompletionList::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || !mCompletion) {
        QListView::mouseDoubleClickEvent(event);
        return;
    }
    setCurrentIndex(index);
    mCompletion->AcceptOption(QString());
}
