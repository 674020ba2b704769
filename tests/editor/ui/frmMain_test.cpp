/*
 * Drives the SQL editor window as a user would, with key presses, button clicks and scripted
 * dialog answers, then checks its text, caption, focus and the bytes it leaves on disk. Each test
 * gets a fresh window from the shared fixture. Answers for dialogs have to be queued before the
 * call that raises them, because the dialog is answered while that call runs. Prompts shown are
 * recorded and pile up during a test, so a count that stays the same proves that nothing was
 * asked. Teardown fails a test that leaves a queued answer unused. The parameterised suite puts
 * many file contents through one open, edit, save and reopen cycle.
 */
#include "editor/ui/frmMain.h"

#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "WidgetDriver.h"
#include "app/ui/IsKeyDown.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolButton>
#include "editor/ui/CompletionList.h"

#include <memory>

namespace {

using Kind = ScriptedPrompter::Kind;

// A failed open is reported but does not stop the caller, which then gets an empty array to
// compare.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// The ASSERT macros return from this helper alone, so a test carries on after a failed write
// although it is marked as failed. The file is opened without text translation, so line ends reach
// the disk exactly as given, and it is closed when the function returns, before the window reads
// it.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QString inTestFolder(const QString& name) {
    return testFolder() + QLatin1Char('/') + name;
}

// The scripted style without the Help button the question boxes add.
int plainStyle(const ScriptedPrompter::Prompt& p) {
    return p.style & ~MsgStyle::HelpButton;
}

// Owns one window per test and shortcuts to its parts. The window is shown and active before a
// test body starts, which the focus checks rely on.
class frmMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        w = std::make_unique<frmMain>();
        w->show();
        w->activateWindow();
        // Activation arrives through the event loop, so it has to be waited for. If it never
        // comes, the fatal failure in SetUp skips the test body, which would otherwise use a null
        // edit.
        ASSERT_TRUE(waitUntil([&] { return w->isActiveWindow(); }));
        edit = w->txtQuery();
    }
    void TearDown() override {
        // The modifier override is not part of the window and would outlive it, so a Shift set by
        // one test would still be held in the next.
        OverrideKeyboardModifiers(std::nullopt);
        // An answer left over means that a dialog the test expected never appeared.
        EXPECT_TRUE(scripted().drained());
    }

    // Gives null when no child button has this name. Most callers use the result directly, so a
    // renamed control shows up as a crash there and as a readable failure in the controls test.
    QToolButton* button(const char* name) const {
        return w->findChild<QToolButton*>(QString::fromLatin1(name));
    }

    // Opens path through the Open command on an unchanged window.
    void open(const QString& path) {
        // The answer must be waiting before the click. With changed text the save question would
        // come first and need an answer of its own.
        scripted().answerFile(path);
        w->cmdOpen_Click();
    }

    // Puts the anchor at from and the caret at to, counted in characters with each line end as
    // one. Equal values give a bare caret with no selection. textCursor() returns a copy, so the
    // selection takes effect when it is set back.
    void selectRange(int from, int to) {
        QTextCursor c = edit->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        edit->setTextCursor(c);
    }

    std::unique_ptr<frmMain> w;
    // Belongs to the window, not to the fixture. A test that replaces w must fetch this again, or
    // it points into the destroyed window.
    QPlainTextEdit* edit = nullptr;
};

TEST_F(frmMainTest, ControlsCarryTheirNamesTooltipsAndPlaces) {
    struct Expect {
        const char* name;
        const char* tooltip;
        int left;
    };
    const Expect buttons[] = {{"cmdExecute", "Execute SQL (F5)", 8},
                              {"cmdNew", "New (Ctrl+N)", 56},
                              {"cmdOpen", "Open... (Ctrl+O)", 80},
                              {"cmdSave", "Save (Ctrl+S)", 104},
                              {"chkWordWrap", "Word Wrap (Ctrl+W)", 152}};
    for (const Expect& e : buttons) {
        QToolButton* b = button(e.name);
        ASSERT_NE(b, nullptr) << e.name;
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(e.tooltip));
        EXPECT_EQ(b->accessibleName(), QString::fromUtf8(e.tooltip));
        EXPECT_EQ(b->geometry(), QRect(e.left, 1, 21, 21)) << e.name;
    }
    EXPECT_EQ(w->objectName(), QStringLiteral("frmMain"));
    EXPECT_EQ(edit->objectName(), QStringLiteral("txtQuery"));
    EXPECT_EQ(edit->pos(), QPoint(8, 24));
    EXPECT_FALSE(edit->accessibleName().isEmpty());
    // QFontInfo describes the font that was really found, while font() gives the one asked for, so
    // this also fails where the requested family is replaced by a proportional one.
    EXPECT_TRUE(QFontInfo(edit->font()).fixedPitch());
    EXPECT_DOUBLE_EQ(edit->font().pointSizeF(), 9.75);
    ASSERT_NE(w->lstOptions(), nullptr);
    EXPECT_EQ(w->lstOptions()->objectName(), QStringLiteral("lstOptions"));
    // This means something because SetUp has shown the window; children of a hidden window never
    // count as visible.
    EXPECT_FALSE(w->lstOptions()->isVisible());
    EXPECT_EQ(w->lstOptions()->geometry(), QRect(16, 32, 161, 93));
}

TEST_F(frmMainTest, CaptionFollowsFileAndChanges) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SQL [untitled]"));
    typeText(edit, QStringLiteral("s"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SQL [untitled *]"));
    EXPECT_EQ(w->accessibleName(), w->windowTitle());
    EXPECT_TRUE(w->IsModified());
    // Further typing on changed text must leave a single star in the caption, not add another.
    typeText(edit, QStringLiteral("elect 1"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SQL [untitled *]"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("select 1"));

    const QString path = inTestFolder(QStringLiteral("orders.sql"));
    scripted().answerFile(path);
    w->cmdSave_Click();  // untitled: Save As
    ASSERT_EQ(scripted().prompts(Kind::SaveFile).size(), 1u);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SQL [orders.sql]"));
    EXPECT_EQ(w->FilePath(), path);
    EXPECT_EQ(w->FileTitle(), QStringLiteral("orders.sql"));

    typeText(edit, QStringLiteral(" "));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SQL [orders.sql *]"));
    w->cmdSave_Click();  // titled: no dialog
    // Still one, the Save As from the first save: the second save went straight to the known path.
    EXPECT_EQ(scripted().prompts(Kind::SaveFile).size(), 1u);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SQL [orders.sql]"));
    EXPECT_EQ(readBytes(path), QByteArray("select 1 "));

    w->cmdNew_Click();  // unchanged: no question
    EXPECT_TRUE(scripted().prompts(Kind::Message).empty());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SQL [untitled]"));
    EXPECT_TRUE(edit->toPlainText().isEmpty());
}

TEST_F(frmMainTest, HighlightingAnOpenedFileIsNoChange) {
    const QString path = inTestFolder(QStringLiteral("q.sql"));
    // The sample has a string, a block comment running over two lines and a line comment, so
    // formatting is applied across a line boundary too.
    writeBytes(path, "select 'a' /* c\n */ from t -- x\n");
    open(path);
    // Lets work queued during opening run first, so that a late change notice would be caught by
    // the checks below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->IsModified());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SQL [q.sql]"));
}

// Cancelling Save As is not an error: the star stays, no message appears and the dialog is offered
// once.
TEST_F(frmMainTest, SaveAsCancelledLeavesTheTextChanged) {
    typeText(edit, QStringLiteral("x"));
    scripted().cancelFile();
    w->cmdSave_Click();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SQL [untitled *]"));
    ASSERT_EQ(scripted().prompts(Kind::SaveFile).size(), 1u);
    const auto dlg = scripted().prompts(Kind::SaveFile).front();
    EXPECT_EQ(dlg.filter,
              QStringLiteral("Query Files (*.sql, *.txt)|*.sql;*.txt|All Files (*.*)|*.*"));
    EXPECT_EQ(dlg.defaultExt, QStringLiteral("sql"));
    EXPECT_EQ(dlg.flags, 34822);
    EXPECT_TRUE(scripted().prompts(Kind::Message).empty());
}

// Walks through the answers to the save question. The text is dropped after No, or after Yes with
// a completed save; Cancel, or Yes followed by a cancelled Save As, keeps both the text and the
// star.
TEST_F(frmMainTest, NewAsksToSaveAChangedText) {
    struct Case {
        int answer;
        bool saveDialog;  // Yes: the untitled text goes to Save As
        bool cancelSave;
        bool cleared;
    };
    const Case cases[] = {{MsgResult::No, false, false, true},
                          {MsgResult::Cancel, false, false, false},
                          {MsgResult::Yes, true, true, false},
                          {MsgResult::Yes, true, false, true}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // Each case needs an untitled, unchanged window to start from. The assignment destroys the
        // previous window together with its editor, so edit has to be fetched again at once.
        w = std::make_unique<frmMain>();
        edit = w->txtQuery();
        typeText(edit, QStringLiteral("abc"));
        // Forgets the prompts of the earlier cases; otherwise the count of one below would fail
        // from the second case on.
        scripted().clear();
        scripted().answerMessage(c.answer);
        // The number rises after use, so the cases write new0.sql to new3.sql and the trace above
        // shows the same index as the file name.
        const QString path = inTestFolder(QStringLiteral("new%1.sql").arg(n++));
        if (c.saveDialog) {
            if (c.cancelSave)
                scripted().cancelFile();
            else
                scripted().answerFile(path);
        }
        w->cmdNew_Click();
        ASSERT_EQ(scripted().prompts(Kind::Message).size(), 1u);
        const auto q = scripted().prompts(Kind::Message).front();
        EXPECT_EQ(q.text, QStringLiteral("Save changes to SQL?"));
        EXPECT_EQ(plainStyle(q), 51);
        EXPECT_EQ(q.title, QStringLiteral("Dorvex"));
        EXPECT_EQ(edit->toPlainText().isEmpty(), c.cleared);
        EXPECT_EQ(w->windowTitle(), c.cleared ? QStringLiteral("SQL [untitled]")
                                              : QStringLiteral("SQL [untitled *]"));
        if (c.saveDialog && !c.cancelSave) {
            EXPECT_EQ(readBytes(path), QByteArray("abc"));
        }
        EXPECT_TRUE(scripted().drained());
    }
}

TEST_F(frmMainTest, QuestionNamesTheFile) {
    const QString path = inTestFolder(QStringLiteral("orders.sql"));
    writeBytes(path, "select 1");
    open(path);
    // Opening leaves the caret at the start of the text, so the x lands in front and the saved
    // file reads xselect 1.
    typeText(edit, QStringLiteral("x"));
    scripted().answerMessage(MsgResult::Yes);
    w->cmdNew_Click();  // Yes saves to the file itself
    EXPECT_EQ(scripted().prompts(Kind::Message).front().text,
              QStringLiteral("Save changes to: orders.sql?"));
    EXPECT_EQ(readBytes(path), QByteArray("xselect 1"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SQL [untitled]"));
}

TEST_F(frmMainTest, OpenCancelledKeepsTextAndName) {
    const QString path = inTestFolder(QStringLiteral("a.sql"));
    writeBytes(path, "select 1");
    open(path);
    typeText(edit, QStringLiteral("x"));
    // Answering No must not throw the text away yet. It may go only once another file has been
    // chosen and read, and here the file dialog is cancelled.
    scripted().answerMessage(MsgResult::No);
    scripted().cancelFile();
    w->cmdOpen_Click();
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("xselect 1"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SQL [a.sql *]"));
    EXPECT_EQ(w->FilePath(), path);
    // The dialog opens on the current file.
    const auto dialogs = scripted().prompts(Kind::OpenFile);
    ASSERT_EQ(dialogs.size(), 2u);
    // The first dialog came from the helper while the window was still untitled, so it had no file
    // to start from.
    EXPECT_TRUE(dialogs[0].fileName.isEmpty());
    EXPECT_EQ(dialogs[1].fileName, path);
    EXPECT_EQ(dialogs[1].flags, 4100);
    EXPECT_EQ(dialogs[1].defaultExt, QStringLiteral("sql"));
}

TEST_F(frmMainTest, OpenAfterQuestionCancelledDoesNothing) {
    typeText(edit, QStringLiteral("keep"));
    scripted().answerMessage(MsgResult::Cancel);
    w->cmdOpen_Click();
    EXPECT_TRUE(scripted().prompts(Kind::OpenFile).empty());
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("keep"));
}

TEST_F(frmMainTest, ReadFailureKeepsEverything) {
    const QString good = inTestFolder(QStringLiteral("good.sql"));
    writeBytes(good, "select 1");
    open(good);
    // The text is unchanged at this point, so no save question comes up and the single message
    // counted below is the read error.
    open(testFolder());  // a folder cannot be read as a file
    const auto messages = scripted().prompts(Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].style, MsgStyle::Critical);
    EXPECT_EQ(messages[0].title, QStringLiteral("Dorvex"));
    EXPECT_FALSE(messages[0].text.isEmpty());
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("select 1"));
    EXPECT_EQ(w->FilePath(), good);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SQL [good.sql]"));
}

TEST_F(frmMainTest, WriteFailureKeepsTheTextChanged) {
    typeText(edit, QStringLiteral("x"));
    // Saving does not create missing folders, which makes this path a dependable way to get a
    // write error.
    scripted().answerFile(inTestFolder(QStringLiteral("missing/folder/x.sql")));
    w->cmdSaveAs_Click();
    const auto messages = scripted().prompts(Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].style, MsgStyle::Critical);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SQL [untitled *]"));
    EXPECT_TRUE(w->FilePath().isEmpty());
    // And the question after it: Yes whose save fails stops the New.
    scripted().answerMessage(MsgResult::Yes);
    // The failed save left the window without a path, so Yes leads to Save As again and needs a
    // second file answer.
    scripted().answerFile(inTestFolder(QStringLiteral("missing/x.sql")));
    w->cmdNew_Click();
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("x"));
}

// Files keep their bytes: opened and saved unchanged, and saved after an edit
// with the line ends they came with.
struct RoundTrip {
    // Becomes the last part of the test name, so it must be unique within the suite and hold no
    // spaces or punctuation.
    const char* name;
    // Built from a plain literal, the array ends at the first zero byte. Content with a zero
    // inside needs the constructor that takes a length, as the NulByte case does with 3 and 4.
    QByteArray file;
    QByteArray afterAppend;  // the file after typing X at the end
    bool binary = false;     // opened only after the question
};

class frmMainRoundTrip : public frmMainTest, public ::testing::WithParamInterface<RoundTrip> {};

// Saves the file untouched, then with X at the end under a second name, then reopens that copy
// repeatedly and finally types at its start. Every stage compares whole files, so a changed line
// end, encoding or byte-order mark shows up at the step that caused it.
TEST_P(frmMainRoundTrip, SavesTheBytesItRead) {
    const RoundTrip& rt = GetParam();
    const QString path = inTestFolder(QStringLiteral("in.sql"));
    writeBytes(path, rt.file);
    const auto openIt = [&](const QString& file) {
        // The question returns on every opening, including each reopening in the loop below, so
        // its answer is queued per call.
        if (rt.binary)
            scripted().answerMessage(MsgResult::Yes);
        open(file);
    };
    openIt(path);
    w->cmdSave_Click();
    EXPECT_EQ(readBytes(path), rt.file);

    // The caret is at the start after opening. The moved cursor is a copy and has to be set back
    // before typing.
    QTextCursor c = edit->textCursor();
    c.movePosition(QTextCursor::End);
    edit->setTextCursor(c);
    typeText(edit, QStringLiteral("X"));
    const QString edited = inTestFolder(QStringLiteral("out.sql"));
    scripted().answerFile(edited);
    // After this the window belongs to out.sql, so later plain saves go there without a dialog.
    w->cmdSaveAs_Click();
    EXPECT_EQ(readBytes(edited), rt.afterAppend);

    // Reopened and saved again, as often as one likes: nothing grows.
    for (int i = 0; i < 3; ++i) {
        openIt(edited);
        w->cmdSave_Click();
        EXPECT_EQ(readBytes(edited), rt.afterAppend);
    }
    typeText(edit, QStringLiteral("Y"));  // at the start
    w->cmdSave_Click();
    // Y must precede everything else in the file. In the ByteOrderMark case it is expected before
    // the three mark bytes too, so that mark counts as part of the text and is not put back in
    // front on saving.
    EXPECT_EQ(readBytes(edited), "Y" + rt.afterAppend);
}

INSTANTIATE_TEST_SUITE_P(
    Files, frmMainRoundTrip,
    ::testing::Values(RoundTrip{"NoFinalLineEnd", "select 1", "select 1X"},
                      RoundTrip{"FinalLf", "select 1\nfrom t\n", "select 1\nfrom t\nX"},
                      RoundTrip{"CrLf", "select 1\r\nfrom t", "select 1\r\nfrom tX"},
                      RoundTrip{"FinalCrLf", "a\r\n\r\nb\r\n", "a\r\n\r\nb\r\nX"},
                      RoundTrip{"Cr", "a\rb\r", "a\rb\rX"}, RoundTrip{"Empty", "", "X"},
                      RoundTrip{"OnlyLineEnds", "\r\n\r\n", "\r\n\r\nX"},
                      RoundTrip{"Utf8", "select '\xc3\xbc\xc2\xa0\xe2\x82\xac'\n",
                                "select '\xc3\xbc\xc2\xa0\xe2\x82\xac'\nX"},
                      RoundTrip{"NotUtf8", "select 'caf\xe9 \x80'\r\n",
                                "select 'caf\xe9 \x80'\r\nX"},
                      RoundTrip{"NulByte", QByteArray("a\0b", 3), QByteArray("a\0bX", 4), true},
                      RoundTrip{"ByteOrderMark", "\xef\xbb\xbfselect 1", "\xef\xbb\xbfselect 1X"},
                      // Mixed line ends come back as they were, unchanged or edited.
                      RoundTrip{"Mixed", "a\r\nb\nc\rd", "a\r\nb\nc\rdX"},
                      // The line and paragraph separators stay what they were.
                      RoundTrip{"Separators",
                                "a\xe2\x80\xa8"
                                "b\xe2\x80\xa9"
                                "c\r\nd",
                                "a\xe2\x80\xa8"
                                "b\xe2\x80\xa9"
                                "c\r\ndX"}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return info.param.name; });

// UTF-16 with its byte-order mark: shown as text, and after an edit saved as
// UTF-16 with the line ends it had.
TEST_F(frmMainTest, AUtf16FileKeepsItsEncodingAndLineEnds) {
    const QString path = inTestFolder(QStringLiteral("wide.sql"));
    // The length is explicit because of the zero bytes: 2 for the mark and 10 for five characters.
    // The literal is split before the 1, since a backslash zero followed directly by that digit
    // would be read as one octal escape.
    writeBytes(path, QByteArray("\xff\xfe"
                                "s\0\r\0\n\0"
                                "1\0\n\0",
                                12));
    open(path);
    // CR LF and a lone LF both appear as one line break in the editor; the difference has to be
    // remembered for saving.
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("s\n1\n"));
    QTextCursor c = edit->textCursor();
    c.movePosition(QTextCursor::End);
    edit->setTextCursor(c);
    typeText(edit, QStringLiteral("X"));
    w->cmdSave_Click();
    // The X adds two bytes, giving 14, and the first line keeps CR LF while the second keeps its
    // LF.
    EXPECT_EQ(readBytes(path), QByteArray("\xff\xfe"
                                          "s\0\r\0\n\0"
                                          "1\0\n\0X\0",
                                          14));
}

TEST_F(frmMainTest, AnEightBitFileBecomesUtf8OnlyForCharactersItCannotHold) {
    const QString path = inTestFolder(QStringLiteral("latin.sql"));
    // The lone byte E9 is not valid UTF-8, so the file is read as eight-bit text, where it stands
    // for é.
    writeBytes(path, "caf\xe9");
    open(path);
    EXPECT_EQ(edit->toPlainText(), QString::fromUtf8("caf\xc3\xa9"));
    typeText(edit, QString::fromUtf8("\xe2\x82\xac"));  // the euro sign has no byte there
    w->cmdSave_Click();
    // The literal is split because the letters c, a and f are hex digits and would be swallowed by
    // the escape before them. The é has turned from one byte into the two bytes C3 A9.
    EXPECT_EQ(readBytes(path), QByteArray("\xe2\x82\xac"
                                          "caf\xc3\xa9"));
    // From now on the file is UTF-8, with or without the euro sign.
    pressKey(edit, Qt::Key_Backspace);
    // Backspace removes the euro sign left of the caret. The remaining text would fit eight bits
    // again, yet é must stay two bytes: the switch is not undone.
    w->cmdSave_Click();
    EXPECT_EQ(readBytes(path), QByteArray("caf\xc3\xa9"));
}

TEST_F(frmMainTest, NewTextUsesLf) {
    const QString path = inTestFolder(QStringLiteral("crlf.sql"));
    writeBytes(path, "a\r\nb");
    open(path);
    // The opened text is unchanged, so no question appears. New must also forget the CR LF of the
    // old file.
    w->cmdNew_Click();
    typeText(edit, QStringLiteral("a"));
    pressKey(edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // Shift+Return in a Qt text edit normally inserts the line separator U+2028 instead of a new
    // paragraph. In the file it has to be an ordinary LF, unlike a separator that was read from a
    // file.
    pressKey(edit, Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r"));
    typeText(edit, QStringLiteral("b"));
    scripted().answerFile(inTestFolder(QStringLiteral("lf.sql")));
    w->cmdSave_Click();
    EXPECT_EQ(readBytes(inTestFolder(QStringLiteral("lf.sql"))), QByteArray("a\n\nb"));
}

TEST_F(frmMainTest, InsertTextGoesBehindTheSelection) {
    edit->setPlainText(QStringLiteral("1xy2"));
    selectRange(1, 3);
    // Moves the focus away from the editor, so the check below can show that InsertText does not
    // pull it back.
    button("cmdNew")->setFocus();
    QWidget* focus = QApplication::focusWidget();
    w->InsertText(QStringLiteral("abc"));
    // The selection xy ends at position 3. The text goes in there without replacing it, which
    // leaves the caret at 3 + 3 = 6.
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("1xyabc2"));
    EXPECT_EQ(edit->textCursor().position(), 6);
    EXPECT_FALSE(edit->textCursor().hasSelection());
    EXPECT_EQ(QApplication::focusWidget(), focus);
    EXPECT_TRUE(w->IsModified());

    // Line ends and all.
    w->InsertText(QStringLiteral("\r\nz"));
    // The CR LF passed in comes back as LF, because this window holds a new text and not a CR LF
    // file.
    EXPECT_EQ(w->Text(), QStringLiteral("1xyabc\nz2"));
}

TEST_F(frmMainTest, CtrlQuoteQuotesTheSelection) {
    edit->setPlainText(QStringLiteral("x O'Neil y"));
    // Selects O'Neil, positions 2 to 8. With its quote doubled and a quote at each end it takes 9
    // characters, from 2 to 11, so the caret before the closing quote is at 10.
    selectRange(2, 8);
    pressKey(edit, Qt::Key_Apostrophe, Qt::ControlModifier, QStringLiteral("'"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("x 'O''Neil' y"));
    EXPECT_EQ(edit->textCursor().position(), 10);  // before the closing quote

    edit->setPlainText(QStringLiteral("ab"));
    // An empty selection gives an empty literal with the caret between the two quotes, ready for
    // typing.
    selectRange(1, 1);
    pressKey(edit, Qt::Key_Apostrophe, Qt::ControlModifier, QStringLiteral("'"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("a''b"));
    EXPECT_EQ(edit->textCursor().position(), 2);

    // With Shift the key reports its shifted character; the command is the same.
    selectRange(0, 1);
    pressKey(edit, Qt::Key_QuoteDbl, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("\""));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("'a'''b"));
    // Without Ctrl the key only types.
    pressKey(edit, Qt::Key_Apostrophe, Qt::NoModifier, QStringLiteral("'"));
    // The previous command left the caret at 2, just before the closing quote, so the typed
    // character goes in there with no doubling.
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("'a'''b").insert(2, u'\''));
}

TEST_F(frmMainTest, CtrlQuoteWritesTheLiteralOfTheRegisteredDialect) {
    // The frame gives the dialect of the Database window worked in last.
    const struct {
        db::SqlDialect dialect;
        // Written with C++ escapes. The selected text holds single backslashes: mariaDb(true)
        // doubles them, while mariaDb(false) and postgres() keep them as they are. The quote is
        // doubled in all three.
        const char* quoted;
    } cases[] = {
        {db::SqlDialect::mariaDb(true), "'C:\\\\new\\\\ it''s'"},
        {db::SqlDialect::mariaDb(false), "'C:\\new\\ it''s'"},
        {db::SqlDialect::postgres(), "'C:\\new\\ it''s'"},
    };
    for (const auto& c : cases) {
        // The window asks this function for the dialect, so switching needs no new window. The
        // dialect is copied into the lambda, which therefore does not depend on the loop variable.
        w->setDialectSource([d = c.dialect] { return d; });
        edit->setPlainText(QStringLiteral("C:\\new\\ it's"));
        selectRange(0, int(edit->toPlainText().size()));
        pressKey(edit, Qt::Key_Apostrophe, Qt::ControlModifier, QStringLiteral("'"));
        EXPECT_EQ(edit->toPlainText(), QString::fromLatin1(c.quoted));
    }
    // With none given: only the single quote doubled.
    w->setDialectSource(nullptr);
    edit->setPlainText(QStringLiteral("C:\\new\\ it's"));
    selectRange(0, int(edit->toPlainText().size()));
    pressKey(edit, Qt::Key_Apostrophe, Qt::ControlModifier, QStringLiteral("'"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("'C:\\new\\ it''s'"));
}

TEST_F(frmMainTest, Ctrl6InsertsTheClipboardTag) {
    edit->setPlainText(QStringLiteral("a sel b"));
    // Selects sel, which the tag replaces, unlike InsertText. Five characters from position 2 put
    // the caret at 7, behind the tag, so the next ones are appended there.
    selectRange(2, 5);
    pressKey(edit, Qt::Key_6, Qt::ControlModifier, QStringLiteral("6"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("a <*^*> b"));
    EXPECT_EQ(edit->textCursor().position(), 7);
    pressKey(edit, Qt::Key_AsciiCircum, Qt::ControlModifier | Qt::ShiftModifier,
             QStringLiteral("^"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("a <*^*><%^%> b"));
    // The shifted key may be reported as 6 or as the circumflex; both must give the Shift form of
    // the tag.
    pressKey(edit, Qt::Key_6, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("^"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("a <*^*><%^%><%^%> b"));
}

TEST_F(frmMainTest, CompletionKeysReachTheHook) {
    std::vector<std::pair<QString, Qt::KeyboardModifiers>> calls;
    // The hook refers to a local variable while the window lives on until the fixture goes, so no
    // completion key may be sent from TearDown.
    w->SetCompletionHook([&calls](const QString& list, Qt::KeyboardModifiers mods) {
        calls.emplace_back(list, mods);
    });
    pressKey(edit, Qt::Key_T, Qt::ControlModifier);
    pressKey(edit, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    pressKey(edit, Qt::Key_Period, Qt::ControlModifier | Qt::AltModifier);
    // Without Ctrl the same letter is plain input. It makes no call and is the one character in
    // the text at the end, so the three commands typed nothing.
    pressKey(edit, Qt::Key_T, Qt::NoModifier, QStringLiteral("t"));
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].first, QStringLiteral("_Tables"));
    EXPECT_EQ(calls[1].first, QStringLiteral("_Fields"));
    EXPECT_TRUE(calls[1].second & Qt::ShiftModifier);
    EXPECT_EQ(calls[2].first, QStringLiteral("_Custom"));
    EXPECT_TRUE(calls[2].second & Qt::AltModifier);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("t"));
}

// Five presses give three requests: F6 from the editor and from a button count twice, F7 once.
// Shift+F6 and Ctrl+F7 must be ignored.
TEST_F(frmMainTest, FunctionKeysAskTheFrameOnlyWithoutModifiers) {
    int databaseRequests = 0;
    int browserRequests = 0;
    QObject::connect(w.get(), &frmMain::focusDatabaseWindowRequested, [&] { ++databaseRequests; });
    QObject::connect(w.get(), &frmMain::focusBrowserRequested, [&] { ++browserRequests; });
    pressKey(edit, Qt::Key_F6);
    pressKey(button("cmdSave"), Qt::Key_F6);  // whichever control has the focus
    pressKey(edit, Qt::Key_F6, Qt::ShiftModifier);
    pressKey(edit, Qt::Key_F7, Qt::ControlModifier);
    pressKey(edit, Qt::Key_F7);
    EXPECT_EQ(databaseRequests, 2);
    EXPECT_EQ(browserRequests, 1);
    EXPECT_FALSE(w->IsModified());
}

TEST_F(frmMainTest, ExecutePreviewsWhileShiftIsHeld) {
    std::vector<bool> runs;
    QObject::connect(w.get(), &frmMain::executeRequested,
                     [&runs](bool preview) { runs.push_back(preview); });
    button("cmdNew")->setFocus();
    button("cmdExecute")->click();
    // Execute hands the focus back to the editor, which the line before the click had taken away.
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // click() carries no modifiers, so the held Shift is simulated through the override. It stays
    // in force until TearDown clears it.
    OverrideKeyboardModifiers(Qt::ShiftModifier);
    button("cmdExecute")->click();
    EXPECT_EQ(runs, (std::vector<bool>{false, true}));
}

TEST_F(frmMainTest, SelectedTextUsesTheFilesLineEnds) {
    const QString path = inTestFolder(QStringLiteral("sel.sql"));
    writeBytes(path, "a\r\nselect 1\r\nfrom t\r\n");
    open(path);
    // Positions count each line break as one: a and its break take 0 and 1, select 1 starts at 2,
    // and from t ends at 17. The returned text nevertheless has the CR LF of the file.
    selectRange(2, 17);
    EXPECT_EQ(w->SelectedText(), QStringLiteral("select 1\r\nfrom t"));
}

TEST_F(frmMainTest, WordWrapFollowsTheToggle) {
    const QString path = inTestFolder(QStringLiteral("long.sql"));
    // One line of 2014 characters, far wider than the window, so switching the wrap really moves
    // text about.
    writeBytes(path, "select " + QByteArray(2000, 'x') + " from t");
    open(path);
    EXPECT_EQ(w->WordWrapValue(), 0);
    EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::NoWrap);
    button("cmdNew")->setFocus();
    button("chkWordWrap")->click();
    EXPECT_EQ(w->WordWrapValue(), 1);
    EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // Setting the value from code must update the editor and the button together, as clicking the
    // button does.
    w->SetWordWrapValue(0);
    EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_FALSE(button("chkWordWrap")->isChecked());
    EXPECT_FALSE(w->IsModified());  // re-flowing lines changes no text
}

TEST_F(frmMainTest, ResizeKeepsTheSmallestSizeAndFitsTheEditor) {
    w->resize(400, 300);
    QCoreApplication::processEvents();
    // The editor keeps 16 less than the window width and 30 less than its height: 400 by 300 gives
    // 384 by 270, and the smallest size, 140 by 80, gives 124 by 50.
    EXPECT_EQ(edit->geometry(), QRect(8, 24, 384, 270));
    w->resize(50, 50);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->size(), QSize(140, 80));
    EXPECT_EQ(edit->geometry(), QRect(8, 24, 124, 50));
    w->resize(100, 200);
    QCoreApplication::processEvents();
    // Each direction is limited on its own: the width rises from 100 to 140 while the height of
    // 200 stays.
    EXPECT_EQ(w->size(), QSize(140, 200));
    EXPECT_EQ(button("cmdSave")->geometry(), QRect(104, 1, 21, 21));
    EXPECT_FALSE(w->IsModified());
}

TEST_F(frmMainTest, MinimisedWindowIsLeftAlone) {
    w->resize(400, 300);
    QCoreApplication::processEvents();
    w->showMinimized();
    QCoreApplication::processEvents();
    w->resize(50, 50);
    QCoreApplication::processEvents();
    // While minimised, the size limit must not step in and the editor keeps its last layout. A
    // minimum size set on the widget itself would clamp this request, so the limit cannot simply
    // be moved there.
    EXPECT_EQ(w->size(), QSize(50, 50));
    EXPECT_EQ(edit->size(), QSize(384, 270));
}

TEST_F(frmMainTest, UserCloseIsRefused) {
    typeText(edit, QStringLiteral("x"));
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(scripted().prompts().empty());  // refused without a question

    // Inside the frame's area the close box does nothing either, changed or not.
    QMdiArea area;
    // The sub-window becomes the parent of a window that the fixture's unique_ptr still owns.
    QMdiSubWindow* sub = area.addSubWindow(w.get());
    area.show();
    sub->show();
    EXPECT_FALSE(sub->close());
    EXPECT_TRUE(sub->isVisible());
    // Emptying the text through New makes the second attempt cover the unchanged case. Its
    // question is the single message counted below, so the refused closes asked nothing.
    scripted().answerMessage(MsgResult::No);
    w->cmdNew_Click();
    EXPECT_FALSE(sub->close());
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(scripted().prompts(Kind::Message).size(), 1u);
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("SQL [untitled]"));
    // Takes the window back out before the area is destroyed at the end of the test; otherwise it
    // would be deleted there and again by the fixture.
    sub->setWidget(nullptr);
}

// A true result stops the unload. Closing by the user is stopped even for unchanged text and
// without a question, while closing the frame asks when the text has changed.
TEST_F(frmMainTest, FrameCloseAsksOnlyForChangedText) {
    EXPECT_FALSE(w->Form_QueryUnload(frmMain::UnloadMode::Frame));
    EXPECT_TRUE(scripted().prompts().empty());
    EXPECT_TRUE(w->Form_QueryUnload(frmMain::UnloadMode::User));

    typeText(edit, QStringLiteral("x"));
    scripted().answerMessage(MsgResult::Cancel);
    EXPECT_TRUE(w->Form_QueryUnload(frmMain::UnloadMode::Frame));
    scripted().answerMessage(MsgResult::Yes);
    scripted().cancelFile();
    // Yes followed by a cancelled Save As saved nothing, so the unload must stop just as after
    // Cancel.
    EXPECT_TRUE(w->Form_QueryUnload(frmMain::UnloadMode::Frame));
    scripted().answerMessage(MsgResult::No);
    // No lets the unload go on. The text was still changed at each of the last three calls, which
    // makes the three questions counted below.
    EXPECT_FALSE(w->Form_QueryUnload(frmMain::UnloadMode::Frame));
    EXPECT_EQ(scripted().prompts(Kind::Message).size(), 3u);
}

}  // namespace
