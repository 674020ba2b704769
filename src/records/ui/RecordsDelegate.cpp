/*
 * Draws and handles the grid's cells on top of the standard delegate. Painting goes through
 * initStyleOption, which swaps in the grey NULL, and then adds the button on binary cells.
 * editorEvent tests clicks against the same buttonRect that paint draws, so the two must keep the
 * same conditions. Opening an editor and clicking the button are only reported as signals, for
 * others to act on.
 */
#include "records/ui/RecordsDelegate.h"

#include "records/RecordsetModel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

RecordsDelegate::RecordsDelegate(RecordsetModel* model, QObject* parent)
    : QStyledItemDelegate(parent), mModel(model) {}

// The side is the cell's height, at most 18. QRect::right() is the last pixel inside, hence the +
// 1: a cell with right 199, top 100 and height 24 gets a button at x 182, y 103, ending at 199.
QRect RecordsDelegate::buttonRect(const QRect& cell) {
    const int side = std::min(cell.height(), 18);
    return QRect(cell.right() - side + 1, cell.top() + (cell.height() - side) / 2, side, side);
}

QWidget* RecordsDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    emit editStarted(index);
    return editor;
}

void RecordsDelegate::initStyleOption(QStyleOptionViewItem* option,
                                      const QModelIndex& index) const {
    // The base call comes first because it fills the text and palette from the model and would
    // overwrite the NULL settings.
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(RecordsetModel::IsNullRole).toBool()) {
        option->text = QStringLiteral("NULL");
        option->palette.setColor(QPalette::Text, QColor(128, 128, 128));
        option->palette.setColor(QPalette::HighlightedText, QColor(192, 192, 192));
    }
}

void RecordsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    // The new-record row has no value yet, so it gets no button.
    if (!mModel->isBinaryColumn(index.column()) || mModel->isNewRecordRow(index.row()))
        return;
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = QStringLiteral("...");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget* widget = option.widget;
    // An option without a widget falls back to the application's style.
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

bool RecordsDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease && mModel->isBinaryColumn(index.column()) &&
        !mModel->isNewRecordRow(index.row())) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            buttonRect(option.rect).contains(mouse->position().toPoint())) {
            emit blobButtonClicked(index, mouse->globalPosition().toPoint());
            // True marks the release as handled, so the standard handling does not see it as well.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
