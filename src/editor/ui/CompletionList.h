#pragma once

#include "editor/Completion.h"

#include <QListView>
#include <QPointer>

class CompletionModel;

// The SQL window's completion list `lstOptions`: a list view over the
// matching run of an index, hidden except while a choice is offered. It hands
// the characters typed into it to the completion, accepts on a double-click
// and closes when it loses the focus; hidden while focused, it gives the
// focus back to the editor.
class CompletionList : public QListView, public CompletionChoices {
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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CompletionModel* mModel = nullptr;
    QPointer<QWidget> mEditor;
    Completion* mCompletion = nullptr;
};
