/*
 * Runs one modal window that shows a text in one of two boxes: a plain text editor for QString
 * text, or a TextWindowView made on demand for UTF-8 bytes. The constructor builds the controls
 * once; prepare or prepareUtf8 then sets the state of one showing and has to run before exec().
 * mUsesView records which box is in use, and text(), focus and saving follow it. Buttons and keys
 * end in the same cmd slots, since an event filter on the controls passes key presses to
 * handleKey. Sizes are given in twips for the outer window and converted to pixels less the frame.
 */
#include "editor/ui/frmText.h"

#include "app/Twips.h"
#include "app/ui/FixedFont.h"

#include "app/AppError.h"
#include "app/AppGlobals.h"
#include "app/AtomicSave.h"
#include "app/FileUtils.h"
#include "app/MessageBoxes.h"
#include "app/SqlFile.h"
#include "app/ui/Help.h"
#include "editor/TextWindowKeys.h"
#include "editor/TextWindowLayout.h"
#include "editor/ui/AccessibleTextWindowView.h"
#include "editor/ui/TextWindowView.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <QWindow>

#include <cmath>

namespace {

int px(double twips) {
    return TwipsToPixels(twips);
}

// Position and size are converted separately, each from its own twips value.
QRect pxRect(const QRect& twips) {
    return QRect(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height()));
}

// Used alone when the caller gives no filter, and otherwise added behind the caller's.
const QString& ownFilter() {
    static const QString f = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    return f;
}

void reportError(const QString& description) {
    MsgBox(description, MsgStyle::Critical);
}

QToolButton* pictureButton(QWidget* parent, const char* name, const QString& tip, const QIcon& icon,
                           int leftTwips) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setIcon(icon);
    b->setAutoRaise(false);
    b->setGeometry(pxRect(QRect(leftTwips, 15, 315, 315)));
    b->setIconSize(QSize(16, 16));
    return b;
}

// The style's standard icon stands in where the icon theme has none of that name.
QIcon themed(const char* name, QStyle::StandardPixmap fallback, const QStyle* style) {
    return QIcon::fromTheme(QLatin1String(name), style->standardIcon(fallback));
}

QPushButton* commandButton(QWidget* parent, const char* name, const QString& caption,
                           const QString& accessible) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAccessibleName(accessible);
    // Enter belongs to the text box: neither button is the default.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

}  // namespace

frmText::frmText(QWidget* parent) : QDialog(parent) {
    // Comes before any TextWindowView exists, as prepareUtf8 makes the first one later.
    InstallTextWindowAccessibility();
    setObjectName(QStringLiteral("frmText"));
    setWindowTitle(AppTitle());
    setAccessibleName(AppTitle());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    const QStyle* st = style();
    mOpen = pictureButton(this, "cmdOpen", QStringLiteral("Open... (Ctrl+O)"),
                          themed("document-open", QStyle::SP_DialogOpenButton, st), 120);
    mSave = pictureButton(this, "cmdSave", QStringLiteral("Save... (Ctrl+S)"),
                          themed("document-save", QStyle::SP_DialogSaveButton, st), 480);
    mCopy = pictureButton(this, "cmdCopy", QStringLiteral("Copy All (Ctrl+Alt+C)"),
                          themed("edit-copy", QStyle::SP_FileDialogContentsView, st), 960);
    mCopyToSql = pictureButton(this, "cmdCopyToSQLWindow",
                               QStringLiteral("Copy All to SQL Window (Ctrl+Shift+C)"),
                               themed("go-next", QStyle::SP_ArrowRight, st), 1320);
    mWordWrap =
        pictureButton(this, "chkWordWrap", QStringLiteral("Word Wrap (Ctrl+W)"),
                      themed("format-justify-fill", QStyle::SP_FileDialogDetailedView, st), 1920);
    mWordWrap->setCheckable(true);

    mText = new QPlainTextEdit(this);
    mText->setObjectName(QStringLiteral("txtText"));
    mText->setAccessibleName(QStringLiteral("Text"));
    mText->setFont(textFont());
    // A starting place only; arrange() sets the real geometry from the window's size.
    mText->setGeometry(pxRect(QRect(120, 360, 4000, 4000)));

    mOK = commandButton(this, "cmdOK", QStringLiteral("O&K"), QStringLiteral("OK"));
    mCancel = commandButton(this, "cmdCancel", QStringLiteral("&Cancel"), QStringLiteral("Cancel"));
    mOK->setGeometry(pxRect(QRect(2640, 5520, 1215, 375)));
    mCancel->setGeometry(pxRect(QRect(5640, 5520, 1215, 375)));

    connect(mOpen, &QToolButton::clicked, this, &frmText::cmdOpen_Click);
    connect(mSave, &QToolButton::clicked, this, &frmText::cmdSave_Click);
    connect(mCopy, &QToolButton::clicked, this, &frmText::cmdCopy_Click);
    connect(mCopyToSql, &QToolButton::clicked, this, &frmText::cmdCopyToSQLWindow_Click);
    // Connected to toggled, not clicked, so that setChecked in prepare and toggle in handleKey
    // reach the slot as well as the mouse does.
    connect(mWordWrap, &QToolButton::toggled, this, &frmText::chkWordWrap_Click);
    connect(mOK, &QPushButton::clicked, this, &frmText::cmdOK_Click);
    connect(mCancel, &QPushButton::clicked, this, &frmText::cmdCancel_Click);

    // The window sees every key before the control that has the focus.
    for (QWidget* w :
         {static_cast<QWidget*>(mOpen), static_cast<QWidget*>(mSave), static_cast<QWidget*>(mCopy),
          static_cast<QWidget*>(mCopyToSql), static_cast<QWidget*>(mWordWrap),
          static_cast<QWidget*>(mText), static_cast<QWidget*>(mOK), static_cast<QWidget*>(mCancel)})
        w->installEventFilter(this);

    setTabOrder(mText, mOK);
    setTabOrder(mOK, mCancel);
    applyMinimumSize();
}

QFont frmText::textFont() {
    return ProgramFixedFont(9.75);
}

// Resets everything a former showing may have left: the box in use, caption, buttons, encoding,
// dialog settings and the confirmed flag. The size steps come in order: the platform window first,
// then the minimum size, then the resize, which that minimum limits.
void frmText::prepare(int helpContext, const QString& text, const QString& filter, double width,
                      double height, bool editable, bool wordWrap, const QString& captionNote) {
    if (mView)
        mView->hide();
    mText->show();
    mUsesView = false;
    setWindowTitle(captionNote.isEmpty() ? AppTitle()
                                         : AppTitle() + QStringLiteral(" - ") + captionNote);
    mHelpContext = helpContext;
    mEditable = editable;
    // setReadOnly sets the interaction flags itself, so the wider flags for read-only text have to
    // follow it. Going back to editable restores the full editor flags.
    mText->setReadOnly(!editable);
    if (!editable)  // still a caret to select and scroll with the keys
        mText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Hiding Open also turns off its key, because handleKey asks whether the button is hidden.
    mOpen->setVisible(editable);
    mOK->setVisible(editable);
    mCancel->setVisible(editable);

    // The frame's size is known once the platform window exists.
    create();
    applyMinimumSize();
    // width and height mean the outer window. At 15 twips to the pixel, a width of 6000 is 400
    // pixels; with 16 pixels of frame the client area gets 384.
    resize(QSize(px(width), px(height)) - frameExtra());
    // Called directly because a hidden window gets its resize event only when shown, and an
    // unchanged size brings none.
    arrange();

    mWordWrap->setChecked(wordWrap);
    // setChecked signals only a change, so the call makes the wrap mode match the button even when
    // its state was already right.
    chkWordWrap_Click();
    setText(text);

    mEncoding = SqlFileEncoding::Utf8;
    mDialog = FileDialogSpec();
    // A caller's filter "A|*.a" becomes "A|*.a|Text Files (*.txt)|*.txt|All Files (*.*)|*.*",
    // keeping the caller's entry first.
    mDialog.filter = filter.isEmpty() ? ownFilter() : filter + QLatin1Char('|') + ownFilter();
    mDialog.filterIndex = 1;
    mConfirmed = false;
}

void frmText::prepareUtf8(int helpContext, const QByteArray& utf8, const QString& filter,
                          double width, double height, bool wordWrap, const QString& captionNote) {
    // Does the common set-up as a read-only showing with an empty text, so the editor holds no
    // second copy of the bytes.
    prepare(helpContext, QString(), filter, width, height, false, wordWrap, captionNote);
    if (!mView) {
        mView = new TextWindowView(this);
        mView->setObjectName(QStringLiteral("txtTextView"));
        mView->setAccessibleName(QStringLiteral("Text"));
        mView->setFont(textFont());
        mView->installEventFilter(this);
        setTabOrder(mView, mOK);
    }
    // Set after prepare, which clears it.
    mUsesView = true;
    mText->hide();
    mView->show();
    mView->setText(utf8);
    // On the first use the view did not exist yet when prepare applied the wrap and the layout, so
    // both are applied again here.
    mView->setWordWrap(wordWrap);
    arrange();
}

QWidget* frmText::textBox() const {
    return mUsesView ? static_cast<QWidget*>(mView) : static_cast<QWidget*>(mText);
}

QString frmText::text() const {
    if (mUsesView)
        return QString::fromUtf8(mView->text());
    // toRawText keeps characters such as no-break spaces that toPlainText would turn into ordinary
    // ones. It separates paragraphs with U+2029, which becomes a newline before mKeeper works out
    // the result.
    QString shown = mText->document()->toRawText();
    shown.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return mKeeper.result(shown);
}

void frmText::setText(const QString& text) {
    // The original goes in first, because the text shown is then taken from mKeeper, and text()
    // later passes the edited text back through it.
    mKeeper.setOriginal(text);
    mText->setPlainText(mKeeper.shown());
}

QSize frmText::frameExtra() const {
    const QWindow* w = windowHandle();
    // Without a platform window there is no frame to measure, so sizes count as if it were zero.
    // Margins of 8 left, 8 right, 31 top and 8 bottom give 16 by 39.
    if (!w)
        return QSize(0, 0);
    const QMargins m = w->frameMargins();
    return QSize(m.left() + m.right(), m.top() + m.bottom());
}

// The layout's minimum is for the outer window while Qt's is for the client area, hence the
// subtraction. It has to be repeated whenever the frame margins may have changed.
void frmText::applyMinimumSize() {
    setMinimumSize(
        QSize(px(TextWindowLayout::kMinOuterWidth), px(TextWindowLayout::kMinOuterHeight)) -
        frameExtra());
}

void frmText::arrange() {
    // A minimized window keeps its last layout.
    if (isMinimized())
        return;
    // The layout is computed in twips from the client size, then converted back to pixels for each
    // control.
    const TextWindowLayout l = TextWindowLayout::compute(
        QSize(PixelsToTwips(width()), PixelsToTwips(height())), mEditable);
    mText->setGeometry(pxRect(l.text));
    if (mView)
        mView->setGeometry(pxRect(l.text));
    // Both buttons are hidden in a read-only window, so their places do not matter there.
    if (mEditable) {
        mOK->setGeometry(pxRect(l.ok));
        mCancel->setGeometry(pxRect(l.cancel));
    }
}

void frmText::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    arrange();
}

void frmText::showEvent(QShowEvent* event) {
    // Some window systems report the frame only when the window is shown.
    const QSize before = minimumSize();
    applyMinimumSize();
    if (minimumSize() != before)
        resize(size() + before - minimumSize());
    QDialog::showEvent(event);
    // The box to focus depends on the showing, so it is picked here and not left to the tab order.
    textBox()->setFocus();
}

bool frmText::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (TextWindowKeyFor(key->key(), key->modifiers()) != TextWindowKey::None) {
            // Keep the key from any shortcut so that it arrives as a key press.
            key->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        // A handled key stops here and does not reach the control, so the text box cannot act on
        // it too.
        if (handleKey(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Serves keys that arrive at the dialog itself, such as those a child control left unused.
void frmText::keyPressEvent(QKeyEvent* event) {
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
}

// Turns a key into its command and returns true when it is used up. A known key is used up even if
// its button is hidden and nothing runs. The test is isHidden, not isVisible, because it reflects
// the button's own setting and not whether the window is on screen.
bool frmText::handleKey(QKeyEvent* event) {
    switch (TextWindowKeyFor(event->key(), event->modifiers())) {
        case TextWindowKey::None:
            return false;
        case TextWindowKey::CopyAll:
            if (!mCopy->isHidden())
                cmdCopy_Click();
            break;
        case TextWindowKey::CopyToSqlWindow:
            if (!mCopyToSql->isHidden())
                cmdCopyToSQLWindow_Click();
            break;
        case TextWindowKey::Cancel:
            cmdCancel_Click();
            break;
        case TextWindowKey::Open:
            if (!mOpen->isHidden())
                cmdOpen_Click();
            break;
        case TextWindowKey::Save:
            if (!mSave->isHidden())
                cmdSave_Click();
            break;
        case TextWindowKey::WordWrap:
            // Toggling the button signals toggled, which runs chkWordWrap_Click.
            if (!mWordWrap->isHidden())
                mWordWrap->toggle();
            break;
        case TextWindowKey::Help:
            HelpTopic(mHelpContext);
            break;
    }
    event->accept();
    return true;
}

void frmText::cmdOpen_Click() {
    if (!mEditable)
        return;
    try {
        if (!ShowOpenDialog(mDialog, true))
            return;
        // Read into a local first: if ReadSqlFile throws, the text and mEncoding both stay as they
        // were.
        SqlFileEncoding encoding = SqlFileEncoding::Utf8;
        const QString text = ReadSqlFile(mDialog.fileName, encoding);
        setText(text);
        mEncoding = encoding;
    } catch (const AppError& e) {
        reportError(e.description());
    }
}

void frmText::cmdSave_Click() {
    try {
        if (!ShowSaveDialog(mDialog, true))
            return;
        // The view's bytes go straight to the file, so mEncoding plays no part here.
        if (mUsesView) {
            // The text exactly as it is shown, without a copy.
            SaveFileAtomically(mDialog.fileName, mView->text());
            return;
        }
        // The encoding handed back is kept, so the next save starts from it.
        mEncoding = WriteSqlFile(mDialog.fileName, text(), mEncoding);
    } catch (const AppError& e) {
        reportError(e.description());
    }
}

void frmText::cmdCopy_Click() {
    try {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        // Takes the whole text whatever is selected. With the view in use, text() decodes all its
        // bytes into a new string.
        clipboard->setText(text());
    } catch (const AppError& e) {
        reportError(e.description());
    }
}

void frmText::cmdCopyToSQLWindow_Click() {
    try {
        // With no inserter set, the text is not even built and only the focus step below remains.
        if (mToSqlWindow)
            mToSqlWindow(text());
    } catch (const AppError& e) {
        reportError(e.description());
    }
    // The Text window keeps the focus.
    if (isVisible()) {
        activateWindow();
        textBox()->setFocus();
    }
}

void frmText::chkWordWrap_Click() {
    // The state is read from the button, which keeps both boxes in step whichever one is showing.
    mText->setLineWrapMode(mWordWrap->isChecked() ? QPlainTextEdit::WidgetWidth
                                                  : QPlainTextEdit::NoWrap);
    if (mView)
        mView->setWordWrap(mWordWrap->isChecked());
    // prepare calls this before the window is shown; showEvent sets the focus in that case.
    if (isVisible())
        textBox()->setFocus();
}

void frmText::cmdOK_Click() {
    // Set before accept() ends exec(), since the caller reads the flag right afterwards.
    mConfirmed = true;
    accept();
}

void frmText::cmdCancel_Click() {
    // mConfirmed keeps the false that prepare gave it, so the caller leaves its text unchanged.
    reject();
}
