#pragma once

#include "app/Prompter.h"
#include "app/SqlFile.h"
#include "editor/LineEndKeeper.h"
#include "editor/SqlWindowLink.h"

#include <QDialog>

class QKeyEvent;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TextWindowView;

// The Text window: a long text in a fixed-pitch box, read-only or editable,
// that the user can save, copy, insert into the SQL window and, when editable,
// replace from a file and confirm with OK.
class frmText : public QDialog {
    Q_OBJECT

public:
    explicit frmText(QWidget* parent = nullptr);

    // Sets the window up for one showing; width and height are its outer size
    // in twips. captionNote, when not empty, follows the program title in the
    // caption.
    void prepare(int helpContext, const QString& text, const QString& filter, double width,
                 double height, bool editable, bool wordWrap, const QString& captionNote = {});

    // Sets the window up read-only over a UTF-8 text of any size, shown by a
    // view that draws only the lines on screen; captionNote, when not empty,
    // follows the program title in the caption.
    void prepareUtf8(int helpContext, const QByteArray& utf8, const QString& filter, double width,
                     double height, bool wordWrap, const QString& captionNote = {});

    // Where Copy to SQL Window puts the text; without one it does nothing.
    void setSqlWindowInserter(SqlWindowInserter toSqlWindow) {
        mToSqlWindow = std::move(toSqlWindow);
    }

    // OK was pressed in this showing.
    bool confirmed() const { return mConfirmed; }
    // The text box's text, with the line ends the text came with.
    QString text() const;
    int helpContext() const { return mHelpContext; }
    bool editable() const { return mEditable; }
    const FileDialogSpec& fileDialog() const { return mDialog; }

    // The fixed-pitch font of the text box.
    static QFont textFont();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void cmdOpen_Click();
    void cmdSave_Click();
    void cmdCopy_Click();
    void cmdCopyToSQLWindow_Click();
    void chkWordWrap_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    bool handleKey(QKeyEvent* event);
    void setText(const QString& text);
    QSize frameExtra() const;
    void applyMinimumSize();
    void arrange();
    QWidget* textBox() const;

    QToolButton* mOpen = nullptr;
    QToolButton* mSave = nullptr;
    QToolButton* mCopy = nullptr;
    QToolButton* mCopyToSql = nullptr;
    QToolButton* mWordWrap = nullptr;
    QPlainTextEdit* mText = nullptr;
    TextWindowView* mView = nullptr;  // in place of mText for a text shown read-only as UTF-8
    QPushButton* mOK = nullptr;
    QPushButton* mCancel = nullptr;

    FileDialogSpec mDialog;
    SqlWindowInserter mToSqlWindow;
    LineEndKeeper mKeeper;
    // How the text's file was read: a file that is not UTF-8 saves back byte for byte.
    SqlFileEncoding mEncoding = SqlFileEncoding::Utf8;
    int mHelpContext = 0;
    bool mEditable = true;
    bool mConfirmed = false;
    bool mUsesView = false;
};
