#pragma once

#include "editor/Completion.h"

#include <QAbstractItemView>
#include <QPointer>

class CompletionModel;

// The SQL window's completion list `lstOptions`: a list view over the
// matching run of an index, hidden except while a choice is offered. It hands
// the characters typed into it to the completion, accepts on a double-click
// and closes when it loses the focus; hidden while focused, it gives the
// focus back to the editor.
//
// Its rows are all alike and it lays out nothing: a row's place is its number
// times the row height, so offering 200,000 matches costs what offering two
// does. (A QListView walks every row of the model when it is reset.)
class CompletionList : public QAbstractItemView, public CompletionChoices {
    Q_OBJECT
public:
    CompletionList(QWidget* parent, QWidget* editor);

    void setCompletion(Completion* completion) { mCompletion = completion; }
    CompletionModel* completionModel() const { return mModel; }

    // Sizes the list for its rows and places it under the caret's rectangle,
    // inside the editor's (both in the parent's coordinates); then shows it
    // with the focus.
    void popUp(const QRect& caret, const QRect& editor);

    // The text of the entry at row, or of the selected one.
    QString entry(int row) const;
    QString selectedEntry() const;

    // CompletionChoices
    void showChoices(std::shared_ptr<const CompletionIndex> index, CompletionIndex::Range range,
                     qsizetype selectedRow) override;
    void hideChoices() override;
    qsizetype selectedRow() const override;
    void selectRow(qsizetype row) override;

    // QAbstractItemView
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    int sizeHintForRow(int row) const override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    // Tells a screen reader the current choice: selected, and focused when
    // the list has the focus.
    void tellCurrentChoice();
    int rowHeight() const;
    int visibleRows() const;
    int firstVisibleRow() const;

    CompletionModel* mModel = nullptr;
    QPointer<QWidget> mEditor;
    Completion* mCompletion = nullptr;
};
