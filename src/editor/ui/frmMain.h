#pragma once

#include "editor/Completion.h"
#include "editor/SqlDocument.h"
#include "editor/SqlWindowLink.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>

class QAbstractButton;
class QKeyEvent;
class CompletionList;
class QPlainTextEdit;
class QTimer;
class QToolButton;
class SqlHighlighter;

// The SQL window: the one editor of SQL text, a view over its SqlDocument,
// which keeps the file and runs the file commands; the window adds word wrap,
// quoting and tag keys. It lives from the frame's start to its end; the user
// cannot close it on its own.
class frmMain : public QWidget, private SqlDocumentView, private CompletionEditor {
    Q_OBJECT
public:
    // Why the window is asked to close.
    enum class UnloadMode {
        User,   // its close box or system menu
        Frame,  // the frame closes or the program ends
    };

    // Ctrl+T, Ctrl+F and Ctrl+. hand the list name ("_Tables", "_Fields",
    // "_Custom") and the modifiers held to the hook, which is the window's own
    // Complete unless another is set.
    using CompletionHook = std::function<void(const QString& listName, Qt::KeyboardModifiers)>;

    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // True when the caller must not go on: the user cancelled the question to
    // save the changed text, or the save failed or was cancelled.
    bool CancelQueryFileUnload();

    // Inserts text behind the current selection, which stays in place; the caret
    // ends behind the inserted text. The focus does not move.
    void InsertText(const QString& text);

    // Where the quoting (Ctrl+') takes its dialect from; the frame gives it.
    void setDialectSource(SqlDialectSource source) { mDialectSource = std::move(source); }

    // True refuses the close. The user's own close is always refused; closing
    // with the frame is refused exactly when CancelQueryFileUnload is.
    bool Form_QueryUnload(UnloadMode mode);

    // The editor's selected text, line breaks written as the text's line end.
    QString SelectedText() const;
    // The whole text as it would be saved.
    QString Text() const;
    // The statement at the caret (see StatementAt), line breaks written as
    // the text's line end; empty when there is none. The statement is
    // highlighted for a moment, so the user sees what runs.
    QString StatementAtCaret();
    // Where the highlight of the statement run stands in the editor's text,
    // as {start, end}; {-1, -1} once it has gone.
    std::pair<int, int> ShownStatement() const;

    // The word-wrap toggle: 0 off, 1 on. Setting a new value applies the wrap.
    int WordWrapValue() const;
    void SetWordWrapValue(int value);

    void FocusEditor();
    void SetCompletionHook(CompletionHook hook);

    // Completes the word in front of the caret from the program's word lists
    // under listName; Shift and Alt choose the acronym modes.
    void Complete(const QString& listName, Qt::KeyboardModifiers modifiers);
    // The completion, made with its list on first use.
    Completion& completion();

    bool IsModified() const { return mDocument.isModified(); }
    const QString& FilePath() const { return mDocument.filePath(); }
    const QString& FileTitle() const { return mDocument.fileTitle(); }
    // Opens path without the file dialog (a file named on the command line).
    bool OpenFile(const QString& path) { return mDocument.OpenFile(path); }

    QPlainTextEdit* txtQuery() const { return mTxtQuery; }
    // The completion list, made on first use.
    CompletionList* lstOptions();

public slots:
    void cmdExecute_Click();
    void cmdNew_Click();
    void cmdOpen_Click();
    void cmdSave_Click();
    void cmdSaveAs_Click();

signals:
    // Execute: the frame runs the selected SQL, previewing it first when set.
    void executeRequested(bool preview);
    // Ctrl+Enter (Shift+Ctrl+Enter previews): the frame runs the statement
    // at the caret.
    void executeStatementRequested(bool preview);
    // F6: the focus goes to the first Database window, if any.
    void focusDatabaseWindowRequested();
    // F7: the focus goes to the schema browser, if the sidebar is shown.
    void focusBrowserRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void chkWordWrap_Click();
    void txtQuery_Change(int position, int charsRemoved, int charsAdded);
    // True when the key is used up.
    bool txtQuery_KeyDown(QKeyEvent* event);
    void Form_KeyDown(QKeyEvent* event);
    void Form_Resize();

    // SqlDocumentView
    QString editorText() const override;
    void showText(const QString& text) override;
    void showCaption(const QString& caption) override;
    void focusEditor() override { FocusEditor(); }

    // CompletionEditor
    bool hasSelection() const override;
    QString selectedText() const override;
    QString lineBeforeCaret() const override;
    void selectBeforeCaret(qsizetype length) override;
    void replaceSelection(const QString& text) override;

    QToolButton* makeButton(const char* name, const QString& tooltip, int leftTwips);

    QToolButton* mCmdExecute = nullptr;
    QToolButton* mCmdNew = nullptr;
    QToolButton* mCmdOpen = nullptr;
    QToolButton* mCmdSave = nullptr;
    QToolButton* mChkWordWrap = nullptr;
    QPlainTextEdit* mTxtQuery = nullptr;
    QTimer* mShownStatementClock = nullptr;  // takes the highlight of the statement run away
    CompletionList* mLstOptions = nullptr;
    std::unique_ptr<Completion> mCompletionEngine;
    SqlHighlighter* mHighlighter = nullptr;
    CompletionHook mCompletion;
    SqlDialectSource mDialectSource;
    SqlDocument mDocument{*this};
};
