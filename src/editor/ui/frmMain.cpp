#include "editor/ui/frmMain.h"

#include "app/Twips.h"
#include "app/ui/FixedFont.h"

#include "app/TextUtils.h"
#include "app/ui/IsKeyDown.h"
#include "app/ui/PaintedIcons.h"
#include "editor/CompletionWords.h"
#include "editor/SqlStatements.h"
#include "editor/ui/CompletionList.h"
#include "editor/ui/SqlHighlighter.h"
#include "tags/TagText.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

namespace {

// Geometry of the window's controls, in twips.
int px(int twips) {
    return TwipsToPixels(twips);
}

constexpr int kButtonTop = 15;
constexpr int kButtonSize = 315;
constexpr int kEditorLeft = 120;
constexpr int kEditorTop = 360;
constexpr int kEditorWidthMargin = 240;
constexpr int kEditorHeightMargin = 450;
constexpr int kMinWidth = 2100;
constexpr int kMinHeight = 1200;
// How long the statement run stays highlighted.
constexpr int kShownStatementMs = 1000;

QFont editorFont() {
    return ProgramFixedFont(9.75);
}

// The outer window of the SQL window: its sub-window inside the frame, or itself.
QWidget* outerWindow(QWidget* self) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(self->parentWidget()))
        return sub;
    return self;
}

}  // namespace

frmMain::frmMain(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmMain"));

    mCmdExecute = makeButton("cmdExecute", QStringLiteral("Execute SQL (F5)"), 120);
    mCmdExecute->setIcon(PaintedIcon(Picture::Execute));
    mCmdNew = makeButton("cmdNew", QStringLiteral("New (Ctrl+N)"), 840);
    mCmdNew->setIcon(PaintedIcon(Picture::NewFile));
    mCmdOpen = makeButton("cmdOpen", QStringLiteral("Open... (Ctrl+O)"), 1200);
    mCmdOpen->setIcon(PaintedIcon(Picture::OpenFile));
    mCmdSave = makeButton("cmdSave", QStringLiteral("Save (Ctrl+S)"), 1560);
    mCmdSave->setIcon(PaintedIcon(Picture::SaveFile));
    mChkWordWrap = makeButton("chkWordWrap", QStringLiteral("Word Wrap (Ctrl+W)"), 2280);
    mChkWordWrap->setIcon(PaintedIcon(Picture::WordWrap));
    mChkWordWrap->setCheckable(true);
    mChkWordWrap->setChecked(false);

    mTxtQuery = new QPlainTextEdit(this);
    mTxtQuery->setObjectName(QStringLiteral("txtQuery"));
    mTxtQuery->setAccessibleName(QStringLiteral("SQL text"));
    mTxtQuery->setFont(editorFont());
    mTxtQuery->setLineWrapMode(QPlainTextEdit::NoWrap);
    mTxtQuery->move(px(kEditorLeft), px(kEditorTop));
    mTxtQuery->installEventFilter(this);
    mHighlighter = new SqlHighlighter(mTxtQuery->document());

    connect(mCmdExecute, &QToolButton::clicked, this, &frmMain::cmdExecute_Click);
    connect(mCmdNew, &QToolButton::clicked, this, &frmMain::cmdNew_Click);
    connect(mCmdOpen, &QToolButton::clicked, this, &frmMain::cmdOpen_Click);
    connect(mCmdSave, &QToolButton::clicked, this, &frmMain::cmdSave_Click);
    connect(mChkWordWrap, &QToolButton::toggled, this, &frmMain::chkWordWrap_Click);
    // contentsChange, not textChanged: re-colouring the text signals textChanged
    // too, and must not count as a change.
    connect(mTxtQuery->document(), &QTextDocument::contentsChange, this, &frmMain::txtQuery_Change);

    resize(px(9000), px(6000));
    setFocusProxy(mTxtQuery);
    mCompletion = [this](const QString& listName, Qt::KeyboardModifiers mods) {
        Complete(listName, mods);
    };

    // Form_Load
    mDocument.load();
}

frmMain::~frmMain() {
    // The completion engine goes with this window's members, the list with
    // its children after them: hiding the list must not reach the engine.
    if (mLstOptions)
        mLstOptions->setCompletion(nullptr);
    // The highlighter clears its formats when it goes, which the document
    // reports as a change; this window must not hear it half destroyed.
    disconnect(mTxtQuery->document(), nullptr, this, nullptr);
}

QToolButton* frmMain::makeButton(const char* name, const QString& tooltip, int leftTwips) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);
    b->setAutoRaise(true);
    // A click on a button leaves the focus where it is; Tab can still reach the button.
    b->setFocusPolicy(Qt::TabFocus);
    b->setGeometry(px(leftTwips), px(kButtonTop), px(kButtonSize), px(kButtonSize));
    // Lets the window's own keys, F6 and F7, work while a button has the focus.
    b->installEventFilter(this);
    return b;
}

void frmMain::showCaption(const QString& caption) {
    setWindowTitle(caption);
    setAccessibleName(caption);
}

void frmMain::txtQuery_Change(int, int charsRemoved, int charsAdded) {
    if (charsRemoved == 0 && charsAdded == 0)
        return;
    mDocument.editorChanged();
}

QString frmMain::editorText() const {
    return mTxtQuery->document()->toRawText();
}

void frmMain::showText(const QString& text) {
    mTxtQuery->setPlainText(text);
}

QString frmMain::Text() const {
    return mDocument.text();
}

QString frmMain::SelectedText() const {
    return mDocument.withLineEnds(mTxtQuery->textCursor().selectedText());
}

QString frmMain::StatementAtCaret() {
    const QString text = mTxtQuery->toPlainText();
    const std::optional<SqlStatement> statement =
        StatementAt(text, mTxtQuery->textCursor().position());
    if (!statement)
        return QString();
    QTextEdit::ExtraSelection shown;
    shown.cursor = QTextCursor(mTxtQuery->document());
    shown.cursor.setPosition(int(statement->start));
    shown.cursor.setPosition(int(statement->end), QTextCursor::KeepAnchor);
    QColor back = mTxtQuery->palette().color(QPalette::Highlight);
    back.setAlpha(70);
    shown.format.setBackground(back);
    mTxtQuery->setExtraSelections({shown});
    if (!mShownStatementClock) {
        mShownStatementClock = new QTimer(this);
        mShownStatementClock->setSingleShot(true);
        mShownStatementClock->setInterval(kShownStatementMs);
        connect(mShownStatementClock, &QTimer::timeout, this,
                [this] { mTxtQuery->setExtraSelections({}); });
    }
    mShownStatementClock->start();
    // The editor's lines as the selection gives them, then the file's line end.
    return mDocument.withLineEnds(text.mid(statement->start, statement->end - statement->start)
                                      .replace(QLatin1Char('\n'), QChar::ParagraphSeparator));
}

std::pair<int, int> frmMain::ShownStatement() const {
    const QList<QTextEdit::ExtraSelection> shown = mTxtQuery->extraSelections();
    if (shown.isEmpty())
        return {-1, -1};
    return {shown.first().cursor.selectionStart(), shown.first().cursor.selectionEnd()};
}

bool frmMain::CancelQueryFileUnload() {
    return mDocument.CancelQueryFileUnload();
}

void frmMain::cmdNew_Click() {
    mDocument.New();
}

void frmMain::cmdOpen_Click() {
    mDocument.Open();
}

void frmMain::cmdSave_Click() {
    mDocument.Save();
}

void frmMain::cmdSaveAs_Click() {
    mDocument.SaveAs();
}

void frmMain::InsertText(const QString& text) {
    QTextCursor c = mTxtQuery->textCursor();
    // Moving the position drops the cursor's selection, so the insertion follows the selected text
    // instead of replacing it.
    c.setPosition(c.selectionEnd());
    c.insertText(text);
    // textCursor() returns a copy; setting it back moves the visible caret behind the inserted
    // text.
    mTxtQuery->setTextCursor(c);
}

void frmMain::cmdExecute_Click() {
    // Tells the listener whether Shift is down at this moment.
    emit executeRequested(IsKeyDown(VirtualKey::Shift));
    FocusEditor();
}

int frmMain::WordWrapValue() const {
    return mChkWordWrap->isChecked() ? 1 : 0;
}

// A real change emits toggled, which runs chkWordWrap_Click; setting the present value again does
// nothing.
void frmMain::SetWordWrapValue(int value) {
    mChkWordWrap->setChecked(value != 0);
}

void frmMain::chkWordWrap_Click() {
    // Wrapping at the editor's width, or lines too long to ever wrap.
    mTxtQuery->setLineWrapMode(WordWrapValue() != 0 ? QPlainTextEdit::WidgetWidth
                                                    : QPlainTextEdit::NoWrap);
    // The option may be set before the window is shown, and must not move the focus then.
    if (isVisible())
        FocusEditor();
}

void frmMain::FocusEditor() {
    mTxtQuery->setFocus(Qt::OtherFocusReason);
}

CompletionList* frmMain::lstOptions() {
    // Made when completion first needs it: it starts hidden, and a list view
    // costs more to create than the rest of the window's buttons together.
    if (!mLstOptions) {
        mLstOptions = new CompletionList(this, mTxtQuery);
        mLstOptions->setGeometry(px(240), px(480), px(2415), px(1395));
        mLstOptions->hide();
        mLstOptions->installEventFilter(this);
    }
    return mLstOptions;
}

Completion& frmMain::completion() {
    if (!mCompletionEngine) {
        CompletionEditor& editor = *this;
        mCompletionEngine = std::make_unique<Completion>(editor, *lstOptions());
        mLstOptions->setCompletion(mCompletionEngine.get());
    }
    return *mCompletionEngine;
}

void frmMain::Complete(const QString& listName, Qt::KeyboardModifiers modifiers) {
    Completion& engine = completion();
    engine.Complete(completionWords(), listName, modifiers & Qt::ShiftModifier,
                    modifiers & Qt::AltModifier);
    if (!engine.isChoosing())
        return;
    // Under the caret's rectangle, inside the editor, in this window's
    // coordinates: right on any screen density.
    const QRect caret = mTxtQuery->cursorRect();
    const QPoint origin = mTxtQuery->viewport()->mapTo(this, QPoint(0, 0));
    mLstOptions->popUp(caret.translated(origin), mTxtQuery->geometry());
}

bool frmMain::hasSelection() const {
    return mTxtQuery->textCursor().hasSelection();
}

QString frmMain::selectedText() const {
    // Line breaks as the editor inserts them again, so that showing the
    // typed text while choosing gives back the same lines.
    return mTxtQuery->textCursor().selectedText().replace(QChar::ParagraphSeparator,
                                                          QLatin1Char('\n'));
}

QString frmMain::lineBeforeCaret() const {
    const QTextCursor c = mTxtQuery->textCursor();
    return c.block().text().left(c.positionInBlock());
}

void frmMain::selectBeforeCaret(qsizetype length) {
    QTextCursor c = mTxtQuery->textCursor();
    const int end = c.position();
    c.setPosition(std::max(0, end - int(length)));
    c.setPosition(end, QTextCursor::KeepAnchor);
    mTxtQuery->setTextCursor(c);
}

void frmMain::replaceSelection(const QString& text) {
    QTextCursor c = mTxtQuery->textCursor();
    c.insertText(text);
    mTxtQuery->setTextCursor(c);
}

// An empty hook is allowed: the completion keys then do nothing.
void frmMain::SetCompletionHook(CompletionHook hook) {
    mCompletion = std::move(hook);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The window sees every key first, whichever control has the focus.
        Form_KeyDown(key);
        if (watched == mTxtQuery) {
            // Shift+Enter would put a line separator into the text, which no
            // file line end stands for: make it an ordinary line break.
            if (key->matches(QKeySequence::InsertLineSeparator)) {
                QTextCursor c = mTxtQuery->textCursor();
                c.insertBlock();
                mTxtQuery->setTextCursor(c);
                return true;
            }
            if (txtQuery_KeyDown(key))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmMain::Form_KeyDown(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods =
        event->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // The two keys count only without modifiers. Others, such as the keypad flag, were masked out
    // above and do not matter.
    if (mods != Qt::NoModifier)
        return;
    if (event->key() == Qt::Key_F6)
        emit focusDatabaseWindowRequested();
    else if (event->key() == Qt::Key_F7)
        emit focusBrowserRequested();
}

bool frmMain::txtQuery_KeyDown(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (!(mods & Qt::ControlModifier))
        return false;
    const bool shift = mods & Qt::ShiftModifier;
    // With Shift held the layout may report the shifted character of the key.
    switch (event->key()) {
        // Ctrl+Enter runs the statement at the caret where the frame's menu
        // item does not take the key first (the keypad's Enter).
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (mods & (Qt::AltModifier | Qt::MetaModifier))
                return false;
            emit executeStatementRequested(shift);
            return true;
        // The completion keys type nothing, whatever character the layout
        // gives them.
        case Qt::Key_T:
            if (mCompletion)
                mCompletion(QStringLiteral("_Tables"), mods);
            return true;
        case Qt::Key_F:
            if (mCompletion)
                mCompletion(QStringLiteral("_Fields"), mods);
            return true;
        case Qt::Key_Period:
        case Qt::Key_Greater:
            if (mCompletion)
                mCompletion(QStringLiteral("_Custom"), mods);
            return true;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl: {
            QTextCursor c = mTxtQuery->textCursor();
            const db::SqlDialect dialect = mDialectSource ? mDialectSource() : db::SqlDialect();
            c.insertText(dialect.stringLiteral(c.selectedText()));
            c.movePosition(QTextCursor::PreviousCharacter);
            mTxtQuery->setTextCursor(c);
            break;
        }
        case Qt::Key_6:
        case Qt::Key_AsciiCircum: {
            QTextCursor c = mTxtQuery->textCursor();
            c.insertText(TagText(QString(), shift ? 0 : TagFormQuoted, u'^'));
            mTxtQuery->setTextCursor(c);
            break;
        }
        default:
            break;
    }
    return false;
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

// Enforces the minimum size on the outer window, then lets the editor fill this widget. The
// margins are 120 twips on each side, 360 above and 90 below, so 9000 by 6000 leaves about 8760 by
// 5550.
void frmMain::Form_Resize() {
    QWidget* outer = outerWindow(this);
    // A minimised window has a tiny size, which would otherwise be forced up to the minimum.
    if (outer->isMinimized() || window()->isMinimized())
        return;
    const int minWidth = px(kMinWidth);
    const int minHeight = px(kMinHeight);
    if (outer->width() < minWidth || outer->height() < minHeight) {
        // The resize comes back here with the new size.
        outer->resize(std::max(outer->width(), minWidth), std::max(outer->height(), minHeight));
        // Inside a sub-window the work goes on, because the editor is fitted to this widget's own
        // size, not to the outer one.
        if (outer == this)
            return;
    }
    mTxtQuery->resize(std::max(0, width() - px(kEditorWidthMargin)),
                      std::max(0, height() - px(kEditorHeightMargin)));
}

// True refuses the close. A close by the user is refused without a question and the window stays;
// in any other mode the answer comes from CancelQueryFileUnload.
bool frmMain::Form_QueryUnload(UnloadMode mode) {
    if (mode == UnloadMode::User)
        return true;
    return CancelQueryFileUnload();
}

void frmMain::closeEvent(QCloseEvent* event) {
    // A close that reaches the window itself comes from its close box or system
    // menu; the frame asks Form_QueryUnload with UnloadMode::Frame instead.
    if (Form_QueryUnload(UnloadMode::User))
        event->ignore();
    else
        event->accept();
}
