/*
 * Checks the text window from the outside: tests press keys and click its buttons, then compare
 * its text, the clipboard, the saved bytes and the prompts with exact values. A modeless window is
 * prepared and shown by the test, which then looks at it directly. A modal one blocks its caller,
 * so the test first hands a closure to onModal, and that closure works the window and closes it.
 * File dialogs take their answers from a shared script, so an answer is queued before the key or
 * click that asks for it. The last group repeats the checks for the read-only view that takes
 * UTF-8 bytes instead of a string.
 */
#include "editor/ui/frmText.h"

#include "FileSizeLimit.h"
#include "ModalDriver.h"
#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "WidgetDriver.h"
#include "app/ui/Help.h"
#include "app/ui/HelpViewer.h"
#include "app/ui/QtPrompter.h"
#include "editor/ui/TextWindowView.h"
#include "editor/ui/TextWindows.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QToolButton>

#include <cerrno>
#include <memory>

namespace {

// Descriptions and patterns alternate between bars. The window offers these two pairs on its own,
// or after the caller's filter when there is one.
const QString kOwnFilter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
const QString kCsvFilter = QStringLiteral("CSV Files (*.csv)|*.csv");

// Returns a value, so it can't use ASSERT_TRUE, which needs a void function. When the file doesn't
// open, the failure is recorded and the comparison goes on with an empty array.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Replaces whatever the file held, byte for byte, as it is opened without text translation. The
// file is closed on return, so the window can read it at once. A failed ASSERT_TRUE leaves this
// helper only, and the calling test runs on.
void putBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The name may hold folders as well, as in "no/such/folder/out.txt"; nothing is created here.
QString inFolder(const QString& name) {
    return testFolder() + QLatin1Char('/') + name;
}

QPlainTextEdit* box(QWidget* w) {
    return child<QPlainTextEdit>(w, "txtText");
}

// Each test gets a fresh record of insertions, while the clipboard and the prompter's script are
// shared by the whole process and so are set or checked around each test.
class TextWindow : public ::testing::Test {
protected:
    // The clipboard outlives a test. The known word lets a test tell a copy that didn't happen
    // from one that did.
    void SetUp() override { QGuiApplication::clipboard()->setText(QStringLiteral("before")); }
    // An answer still queued means that a dialog the test expected never came up, and it would
    // otherwise go to a dialog of a later test.
    void TearDown() override { EXPECT_TRUE(scripted().drained()); }

    // What the frame hands the window: copying into the SQL window.
    SqlWindowInserter toSqlWindow() {
        // The closure holds a pointer to the fixture. The windows are locals of the test bodies,
        // so they are gone before the fixture is.
        return [this](const QString& t) { mInserted << t; };
    }

    // A window shown modeless, for the tests that need no result.
    std::unique_ptr<frmText> open(const QString& text, bool editable, bool wordWrap = false,
                                  const QString& filter = QString(), double width = 9000,
                                  double height = 6000) {
        auto w = std::make_unique<frmText>();
        w->setSqlWindowInserter(toSqlWindow());
        // Sizes are in twips, 15 to a pixel here, so the default 9000 by 6000 gives 600 by 400
        // pixels.
        w->prepare(1234, text, filter, width, height, editable, wordWrap);
        w->show();
        return w;
    }

    // One entry for each insertion, so a comparison with a one-item list also proves that the text
    // was inserted once.
    QStringList mInserted;
    // As a member it lives from before SetUp until after TearDown; the tests without this fixture
    // make their own.
    ModalWatchdog mGuard;
};

// --- controls ---------------------------------------------------------------

TEST_F(TextWindow, CarriesItsControlsWithTheirNamesAndTooltips) {
    auto w = open(QStringLiteral("x"), true);
    EXPECT_EQ(w->objectName(), QStringLiteral("frmText"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Dorvex"));
    const struct {
        const char* name;
        const char* tip;
    } buttons[] = {
        {"cmdOpen", "Open... (Ctrl+O)"},
        {"cmdSave", "Save... (Ctrl+S)"},
        {"cmdCopy", "Copy All (Ctrl+Alt+C)"},
        {"cmdCopyToSQLWindow", "Copy All to SQL Window (Ctrl+Shift+C)"},
        {"chkWordWrap", "Word Wrap (Ctrl+W)"},
    };
    for (const auto& b : buttons) {
        QToolButton* button = child<QToolButton>(w.get(), b.name);
        // Stops the test here, because the next lines go through the pointer.
        ASSERT_NE(button, nullptr);
        // The tooltip and the accessible name must be the same string, shortcut included, so
        // changing one means changing the other.
        EXPECT_EQ(button->toolTip(), QLatin1String(b.tip)) << b.name;
        EXPECT_EQ(button->accessibleName(), QLatin1String(b.tip)) << b.name;
    }
    EXPECT_TRUE(child<QToolButton>(w.get(), "chkWordWrap")->isCheckable());
    QPushButton* ok = child<QPushButton>(w.get(), "cmdOK");
    QPushButton* cancel = child<QPushButton>(w.get(), "cmdCancel");
    EXPECT_EQ(ok->text(), QStringLiteral("O&K"));
    EXPECT_EQ(cancel->text(), QStringLiteral("&Cancel"));
    // A default or auto-default button would take the Enter key in a dialog, but here Enter has to
    // reach the text box as a line break.
    EXPECT_FALSE(ok->isDefault() || ok->autoDefault());
    EXPECT_FALSE(cancel->isDefault() || cancel->autoDefault());
    EXPECT_FALSE(box(w.get())->accessibleName().isEmpty());
    EXPECT_EQ(w->helpContext(), 1234);
}

TEST_F(TextWindow, TextBoxUsesAFixedPitchFont) {
    auto w = open(QStringLiteral("x"), false);
    const QFont f = box(w.get())->font();
    // QFontInfo tells which font was really found, while QFont only holds what was asked for. The
    // pitch is checked on the first and the size on the second.
    EXPECT_TRUE(QFontInfo(f).fixedPitch());
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 9.75);
}

TEST_F(TextWindow, EditableAndReadOnlyShowTheirOwnButtons) {
    for (const bool editable : {true, false}) {
        auto w = open(QStringLiteral("x"), editable);
        // These checks need a window that has been shown, since isVisible() is false for every
        // child of a hidden window.
        EXPECT_EQ(box(w.get())->isReadOnly(), !editable);
        EXPECT_EQ(child<QToolButton>(w.get(), "cmdOpen")->isVisible(), editable);
        EXPECT_EQ(child<QPushButton>(w.get(), "cmdOK")->isVisible(), editable);
        EXPECT_EQ(child<QPushButton>(w.get(), "cmdCancel")->isVisible(), editable);
        for (const char* name : {"cmdSave", "cmdCopy", "cmdCopyToSQLWindow", "chkWordWrap"})
            EXPECT_TRUE(child<QToolButton>(w.get(), name)->isVisible()) << name;
    }
}

TEST_F(TextWindow, WordWrapStartsAsAskedAndCtrlWTogglesIt) {
    // Runs all four pairs of mode and starting state, as the toggle has to work in a read-only
    // window too.
    for (const bool editable : {true, false}) {
        for (const bool wrap : {true, false}) {
            auto w = open(QStringLiteral("a long line"), editable, wrap);
            QPlainTextEdit* t = box(w.get());
            QToolButton* chk = child<QToolButton>(w.get(), "chkWordWrap");
            const auto mode = [](bool on) {
                return on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap;
            };
            EXPECT_EQ(chk->isChecked(), wrap);
            EXPECT_EQ(t->lineWrapMode(), mode(wrap));
            // The key flips the state and the click below flips it back. With wrap true the box
            // goes from WidgetWidth to NoWrap and again to WidgetWidth, so both ways must drive
            // the same button state.
            pressKey(t, Qt::Key_W, Qt::ControlModifier);
            EXPECT_EQ(chk->isChecked(), !wrap);
            EXPECT_EQ(t->lineWrapMode(), mode(!wrap));
            chk->click();
            EXPECT_EQ(t->lineWrapMode(), mode(wrap));
            // Wrapping is a matter of display and must put no line breaks into the text.
            EXPECT_EQ(t->toPlainText(), QStringLiteral("a long line"));
        }
    }
}

// --- keys -------------------------------------------------------------------

TEST_F(TextWindow, CopyKeysCopyTheWholeTextOnlyWithExactlyTheirModifiers) {
    // The text box itself gives line breaks back as a bare \n, so finding \r\n in the copies shows
    // that the window restores the line ends it was given.
    auto w = open(QStringLiteral("line 1\r\nline 2\r\n"), false);
    QPlainTextEdit* t = box(w.get());
    QClipboard* cb = QGuiApplication::clipboard();

    // Comes first, while the clipboard still holds "before" and nothing has been inserted. All
    // three modifiers together match neither copy key, though they contain both combinations.
    pressKey(t, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(cb->text(), QStringLiteral("before"));
    EXPECT_TRUE(mInserted.isEmpty());

    pressKey(t, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(cb->text(), QStringLiteral("line 1\r\nline 2\r\n"));
    EXPECT_TRUE(mInserted.isEmpty());

    // Goes to the inserter, which the fixture records, rather than to the clipboard checked above.
    pressKey(t, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(mInserted, QStringList{QStringLiteral("line 1\r\nline 2\r\n")});
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(scripted().prompts().empty());
}

TEST_F(TextWindow, TheWindowSeesItsKeysWhereverTheFocusIs) {
    auto w = open(QStringLiteral("abc"), true);
    // A key arriving at a button or at the window itself works as in the text box.
    pressKey(child<QPushButton>(w.get(), "cmdOK"), Qt::Key_C,
             Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
    pressKey(w.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(mInserted, QStringList{QStringLiteral("abc")});
    // The key sent to the OK button was taken as a copy key and did not press the button.
    EXPECT_FALSE(w->confirmed());
}

TEST_F(TextWindow, ItsKeysAreKeptFromShortcuts) {
    auto w = open(QStringLiteral("abc"), true);
    // Qt sends this event before it looks for a matching shortcut. Accepting it makes the key
    // arrive as an ordinary key press, so a shortcut elsewhere can't take Ctrl+S away from the
    // window.
    QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_S, Qt::ControlModifier);
    // Clears the flag first, so that finding it set can only be the work of whoever handled the
    // event.
    over.ignore();
    QApplication::sendEvent(box(w.get()), &over);
    EXPECT_TRUE(over.isAccepted());
}

TEST_F(TextWindow, EnterTypesALineBreak) {
    auto w = open(QStringLiteral("a"), true);
    QPlainTextEdit* t = box(w.get());
    // Typing goes in at the caret, so it has to be moved behind the "a" first.
    t->moveCursor(QTextCursor::End);
    typeText(t, QStringLiteral("\nb"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->confirmed());
    // The starting text has no line break to follow, and a typed one then comes out as \r\n.
    EXPECT_EQ(w->text(), QStringLiteral("a\r\nb"));
}

TEST_F(TextWindow, ReadOnlyWindowIgnoresCtrlOAndTyping) {
    auto w = open(QStringLiteral("fixed"), false);
    QPlainTextEdit* t = box(w.get());
    pressKey(t, Qt::Key_O, Qt::ControlModifier);
    typeText(t, QStringLiteral("zz"));
    // No answer was queued, so the proof is that no open dialog was asked for at all.
    EXPECT_TRUE(scripted().prompts(ScriptedPrompter::Kind::OpenFile).empty());
    EXPECT_EQ(w->text(), QStringLiteral("fixed"));
    EXPECT_TRUE(w->isVisible());
    // The keys still select, for the text box's own copy.
    t->moveCursor(QTextCursor::Start);
    // Extends from the start to the end of the only line, which selects all five characters.
    pressKey(t, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(t->textCursor().selectedText(), QStringLiteral("fixed"));
}

TEST_F(TextWindow, ReadOnlyWindowStillSaves) {
    auto w = open(QStringLiteral("records\r\n"), false);
    const QString path = inFolder(QStringLiteral("ro.txt"));
    scripted().answerFile(path);
    pressKey(box(w.get()), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(fileBytes(path), QByteArray("records\r\n"));
    EXPECT_TRUE(w->isVisible());
}

// --- file dialogs -----------------------------------------------------------

TEST_F(TextWindow, FileDialogsOfferTheCallersFilterFirst) {
    // With a caller's filter the offer is that filter, a bar and the window's own. With an empty
    // one it is the window's own alone, without a leading bar.
    const struct {
        QString filter;
        QString offered;
    } cases[] = {
        {kCsvFilter, kCsvFilter + QLatin1Char('|') + kOwnFilter},
        {QString(), kOwnFilter},
    };
    for (const auto& c : cases) {
        // The script keeps the prompts of the pass before. Without this the second pass would
        // count two save dialogs instead of one.
        scripted().clear();
        auto w = open(QStringLiteral("x"), true, false, c.filter);
        // One answer for each of the two dialogs opened below; a missing one would leave a dialog
        // without an answer, a spare one would fail the teardown.
        scripted().cancelFile();
        scripted().cancelFile();
        child<QToolButton>(w.get(), "cmdSave")->click();
        child<QToolButton>(w.get(), "cmdOpen")->click();
        const auto saves = scripted().prompts(ScriptedPrompter::Kind::SaveFile);
        const auto opens = scripted().prompts(ScriptedPrompter::Kind::OpenFile);
        ASSERT_EQ(saves.size(), 1u);
        ASSERT_EQ(opens.size(), 1u);
        EXPECT_EQ(saves[0].filter, c.offered);
        EXPECT_EQ(opens[0].filter, c.offered);
        EXPECT_EQ(saves[0].flags, 34822);
        EXPECT_EQ(opens[0].flags, 4100);
        EXPECT_TRUE(saves[0].defaultExt.isEmpty());
        EXPECT_TRUE(opens[0].defaultExt.isEmpty());
        EXPECT_EQ(w->fileDialog().filterIndex, 1);
        // A cancelled dialog does nothing and says nothing.
        EXPECT_EQ(scripted().prompts(ScriptedPrompter::Kind::Message).size(), 0u);
        EXPECT_EQ(w->text(), QStringLiteral("x"));
    }
}

TEST_F(TextWindow, SaveOffersTheFileOpenedLast) {
    const QString path = inFolder(QStringLiteral("in.sql"));
    putBytes(path, "SELECT 2");
    auto w = open(QStringLiteral("x"), true);
    scripted().answerFile(path);
    pressKey(box(w.get()), Qt::Key_O, Qt::ControlModifier);
    // Cancelling is enough, as the prompt is recorded with the name it offered, and in.sql is left
    // as it was.
    scripted().cancelFile();
    pressKey(box(w.get()), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(scripted().last().kind, ScriptedPrompter::Kind::SaveFile);
    EXPECT_EQ(scripted().last().fileName, path);
}

TEST_F(TextWindow, SavedTextOpensAgainByteForByte) {
    // The cases are those that a careless conversion would change: missing, lone and mixed line
    // ends, a no-break space, a character outside the 16-bit range, a nul inside the text, a
    // leading byte-order mark and no text at all. QStringLiteral takes its length from the array,
    // so the part after the nul is kept.
    const QString texts[] = {
        QStringLiteral("SELECT 1"),
        QStringLiteral("SELECT 1\n"),
        QStringLiteral("a\r\nb\r\n"),
        QStringLiteral("a\r\nb"),
        QStringLiteral("mixed\nends\r\nhere\r"),
        QStringLiteral("Gr\u00fc\u00dfe \u2014 \u65e5\u672c\u00a0nbsp\r\n"),
        QStringLiteral("\n\n"),
        QStringLiteral("\U0001F600 tab\tnul\0end"),
        QStringLiteral("\uFEFFwith a byte-order mark"),
        QString(),
    };
    // All passes write to the same file, so a shorter text must also cut off the longer one before
    // it: the 4 bytes of "a\r\nb" follow the 6 bytes of "a\r\nb\r\n".
    const QString path = inFolder(QStringLiteral("round.txt"));
    for (const QString& text : texts) {
        auto w = open(text, false);
        scripted().answerFile(path);
        child<QToolButton>(w.get(), "cmdSave")->click();
        EXPECT_EQ(fileBytes(path), text.toUtf8()) << text.toStdString();
        w.reset();

        // Open the file into an editable window over some other text, save it again.
        auto e = open(QStringLiteral("other"), true);
        scripted().answerFile(path);
        child<QToolButton>(e.get(), "cmdOpen")->click();
        // Compares the text before saving it again. Otherwise a reading error that the writing
        // undoes would pass unseen.
        EXPECT_EQ(e->text(), text);
        scripted().answerFile(path);
        child<QToolButton>(e.get(), "cmdSave")->click();
        EXPECT_EQ(fileBytes(path), text.toUtf8()) << text.toStdString();
    }
    EXPECT_TRUE(scripted().prompts(ScriptedPrompter::Kind::Message).empty());
}

TEST_F(TextWindow, AFileThatIsNotUtf8OpensAndSavesBackByteForByte) {
    const QString path = inFolder(QStringLiteral("latin1.sql"));
    // Not valid UTF-8: \xe9 would have to be followed by continuation bytes but a quote follows,
    // and \xff never occurs in UTF-8.
    const QByteArray bytes("SELECT 'caf\xe9'\r\n\xff");
    putBytes(path, bytes);
    auto w = open(QStringLiteral("x"), true);
    scripted().answerFile(path);
    child<QToolButton>(w.get(), "cmdOpen")->click();
    // Each byte becomes the character with the same number, \xe9 giving U+00E9 and \xff giving
    // U+00FF, so nothing is lost and the way back is exact.
    EXPECT_EQ(w->text(), QStringLiteral("SELECT 'caf\u00e9'\r\n\u00ff"));
    const QString copy = inFolder(QStringLiteral("copy.sql"));
    scripted().answerFile(copy);
    child<QToolButton>(w.get(), "cmdSave")->click();
    EXPECT_EQ(fileBytes(copy), bytes);
    // A character that needs more than a byte makes the text UTF-8.
    box(w.get())->moveCursor(QTextCursor::End);
    typeText(box(w.get()), QStringLiteral("\u20ac"));
    scripted().answerFile(copy);
    child<QToolButton>(w.get(), "cmdSave")->click();
    // The change covers the whole text and not just the new character: the \xe9 that was one byte
    // before is now \xc3\xa9, and \xff is \xc3\xbf.
    EXPECT_EQ(fileBytes(copy), QByteArray("SELECT 'caf\xc3\xa9'\r\n\xc3\xbf\xe2\x82\xac"));
}

TEST_F(TextWindow, EditedTextSavesWithItsOwnLineEnds) {
    auto w = open(QStringLiteral("a\r\nb"), true);
    QPlainTextEdit* t = box(w.get());
    t->moveCursor(QTextCursor::End);
    typeText(t, QStringLiteral("\nc"));
    const QString path = inFolder(QStringLiteral("edited.txt"));
    scripted().answerFile(path);
    pressKey(t, Qt::Key_S, Qt::ControlModifier);
    // The typed \n is saved as \r\n like the break already there, which makes seven bytes in all.
    EXPECT_EQ(fileBytes(path), QByteArray("a\r\nb\r\nc"));
}

TEST_F(TextWindow, ReadAndWriteErrorsAreReportedAndTheTextStays) {
    auto w = open(QStringLiteral("keep me"), true);
    // The first file doesn't exist and so can't be read; the second lies in a folder that doesn't
    // exist and so can't be created.
    scripted().answerFile(inFolder(QStringLiteral("missing.txt")));
    child<QToolButton>(w.get(), "cmdOpen")->click();
    scripted().answerFile(inFolder(QStringLiteral("no/such/folder/out.txt")));
    child<QToolButton>(w.get(), "cmdSave")->click();

    const auto messages = scripted().prompts(ScriptedPrompter::Kind::Message);
    // One message for each failure. The window must neither keep quiet about one nor report it
    // twice.
    ASSERT_EQ(messages.size(), 2u);
    for (const auto& m : messages) {
        EXPECT_EQ(m.style, 16);  // critical icon, no Help button
        EXPECT_EQ(m.title, QStringLiteral("Dorvex"));
        EXPECT_FALSE(m.text.isEmpty());
    }
    EXPECT_EQ(w->text(), QStringLiteral("keep me"));
    EXPECT_TRUE(w->isVisible());
}

// --- size and layout --------------------------------------------------------

TEST_F(TextWindow, OuterSizeIsTheCallersInTwips) {
    auto w = open(QStringLiteral("x"), false, false, QString(), 9600, 6300);
    // 9600 / 15 = 640 and 6300 / 15 = 420. The size asked for is that of the frame, not of the
    // area inside it.
    EXPECT_EQ(w->frameGeometry().size(), QSize(640, 420));
}

TEST_F(TextWindow, NeverSmallerThan4800By1800Twips) {
    // Asks for 200 by 60 pixels. The least size is 4800 / 15 = 320 by 1800 / 15 = 120.
    auto w = open(QStringLiteral("x"), true, false, QString(), 3000, 900);
    EXPECT_GE(w->frameGeometry().width(), 320);
    EXPECT_GE(w->frameGeometry().height(), 120);
    // The limit must hold for later resizing as well as for the size at the start, and here it is
    // met exactly.
    w->resize(50, 30);
    EXPECT_EQ(w->frameGeometry().size(), QSize(320, 120));
}

TEST_F(TextWindow, LaysOutTheTextBoxAndButtonsForTheInnerSize) {
    for (const bool editable : {true, false}) {
        auto w = open(QStringLiteral("x"), editable);
        // Sets the inner size, which the positions below are worked out from, so the frame plays
        // no part in them.
        w->resize(600, 400);
        const QRect text = box(w.get())->geometry();
        EXPECT_EQ(text.topLeft(), QPoint(8, 24));
        // From 8 on the left, a width of 585 ends at 593 and leaves 7 pixels on the right.
        EXPECT_EQ(text.width(), 600 - 15);
        // An editable window gives up height for OK and Cancel: the box ends at 24 + 340 = 364,
        // above the buttons at 371. Read-only, it ends at 24 + 368 = 392.
        EXPECT_EQ(text.height(), editable ? 400 - 60 : 400 - 32);
        if (editable) {
            const QRect ok = child<QPushButton>(w.get(), "cmdOK")->geometry();
            const QRect cancel = child<QPushButton>(w.get(), "cmdCancel")->geometry();
            EXPECT_EQ(ok.size(), QSize(81, 25));
            EXPECT_EQ(ok.top(), 400 - 29);
            EXPECT_EQ(cancel.top(), ok.top());
            // The buttons are centred on one third and two thirds of the width, 200 and 400 of
            // 600. A pixel of leeway allows for the rounding of whole-number positions.
            EXPECT_NEAR(ok.center().x(), 200, 1);
            EXPECT_NEAR(cancel.center().x(), 400, 1);
        }
        // The button row stays where it is.
        EXPECT_EQ(child<QToolButton>(w.get(), "cmdSave")->geometry(), QRect(32, 1, 21, 21));
        EXPECT_EQ(child<QToolButton>(w.get(), "chkWordWrap")->geometry(), QRect(128, 1, 21, 21));
    }
}

// --- ShowText: what the caller gets back ------------------------------------

TEST_F(TextWindow, CancelEscAndTheCloseBoxKeepTheCallersText) {
    // Three ways out that must all count as cancelling, whatever was typed before.
    const std::function<void(frmText*)> ways[] = {
        [](frmText* w) { child<QPushButton>(w, "cmdCancel")->click(); },
        [](frmText* w) { pressKey(box(w), Qt::Key_Escape); },
        [](frmText* w) { w->close(); },
    };
    for (const auto& closeIt : ways) {
        QString text = QStringLiteral("caller's text");
        // Has to be set up before ShowText, which doesn't return until the window is closed.
        // Capturing locals by reference works because the closure runs while ShowText is still
        // running.
        onModal<frmText>([&](frmText* w) {
            // Makes the box differ from the caller's text; without an edit, a cancel that wrongly
            // handed the text back would go unnoticed.
            box(w)->setPlainText(QStringLiteral("edited"));
            closeIt(w);
        });
        EXPECT_FALSE(ShowText(8405, text, QString(), 9000, 6000, true, false));
        EXPECT_EQ(text, QStringLiteral("caller's text"));
    }
}

TEST_F(TextWindow, ReadOnlyWindowClosesWithEscAndTheCloseBox) {
    for (const bool esc : {true, false}) {
        QString text = QStringLiteral("records");
        onModal<frmText>([&](frmText* w) {
            if (esc)
                pressKey(box(w), Qt::Key_Escape);
            else
                w->close();
        });
        // There is no OK to press in a read-only window, so the result is false whichever way it
        // closes.
        EXPECT_FALSE(ShowText(8701, text, kCsvFilter, 9600, 6300, false, false));
        EXPECT_EQ(text, QStringLiteral("records"));
    }
}

TEST_F(TextWindow, OkReturnsTheEditedText) {
    QString text = QStringLiteral("SELECT *\r\nFROM t");
    onModal<frmText>([](frmText* w) {
        QPlainTextEdit* t = box(w);
        // The text box has the focus from the start, so the user can type without clicking first.
        EXPECT_EQ(w->focusWidget(), t);
        t->moveCursor(QTextCursor::End);
        typeText(t, QStringLiteral("\nWHERE x = '\u00e9'"));
        child<QPushButton>(w, "cmdOK")->click();
    });
    EXPECT_TRUE(ShowText(8405, text, QString(), 9000, 6000, true, true));
    EXPECT_EQ(text, QStringLiteral("SELECT *\r\nFROM t\r\nWHERE x = '\u00e9'"));
}

TEST_F(TextWindow, OkReturnsTheUneditedTextExactly) {
    // Holds what a text box doesn't give back as it was: mixed line ends, a paragraph separator
    // that Qt returns as a line break, and a no-break space that it returns as a plain one.
    // Unedited text therefore can't simply be read from the box.
    const QString original = QStringLiteral("a\nb\r\nc\u2029d\u00a0");
    QString text = original;
    onModal<frmText>([](frmText* w) { child<QPushButton>(w, "cmdOK")->click(); });
    EXPECT_TRUE(ShowText(8309, text, QString(), 9000, 6000, true, false));
    EXPECT_EQ(text, original);
}

TEST_F(TextWindow, OkReturnsTextOpenedFromAFile) {
    const QString path = inFolder(QStringLiteral("opened.txt"));
    putBytes(path, "w1\r\nw2\r\n\xc3\xa9");
    QString text = QStringLiteral("old");
    // Queued out here but used up inside the closure, when Ctrl+O asks for the file during
    // ShowText.
    scripted().answerFile(path);
    onModal<frmText>([](frmText* w) {
        pressKey(box(w), Qt::Key_O, Qt::ControlModifier);
        child<QPushButton>(w, "cmdOK")->click();
    });
    EXPECT_TRUE(ShowText(8309, text, QString(), 9000, 6000, true, false));
    // The opened text takes the place of "old" in the caller's string, and its last two bytes,
    // \xc3\xa9, are read as one character.
    EXPECT_EQ(text, QStringLiteral("w1\r\nw2\r\n\u00e9"));
}

TEST_F(TextWindow, EachCallStartsAfresh) {
    QString text = QStringLiteral("one");
    onModal<frmText>([](frmText* w) {
        // The first showing leaves three traces, the wrapping, a new size and the CSV filter, and
        // the second checks that none of them carried over.
        child<QToolButton>(w, "chkWordWrap")->click();
        w->resize(700, 500);
        child<QPushButton>(w, "cmdCancel")->click();
    });
    ShowText(0, text, kCsvFilter, 9000, 6000, true, false);
    onModal<frmText>([](frmText* w) {
        EXPECT_FALSE(child<QToolButton>(w, "chkWordWrap")->isChecked());
        // 9000 / 15 = 600 and 6000 / 15 = 400, the size asked for and not the 700 by 500 of the
        // showing before.
        EXPECT_EQ(w->frameGeometry().size(), QSize(600, 400));
        EXPECT_EQ(w->fileDialog().filter, kOwnFilter);
        EXPECT_TRUE(w->fileDialog().fileName.isEmpty());
        EXPECT_FALSE(w->confirmed());
        w->close();
    });
    ShowText(0, text, QString(), 9000, 6000, true, false);
}

TEST_F(TextWindow, CopyToSqlWindowWithoutAnSqlWindowDoesNothing) {
    auto w = open(QStringLiteral("x"), false);
    // Takes away the inserter that open() had set. The button stays in place and has to cope with
    // having nowhere to send the text.
    w->setSqlWindowInserter(nullptr);
    child<QToolButton>(w.get(), "cmdCopyToSQLWindow")->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(scripted().prompts().empty());
}

}  // namespace

namespace {

// Goes through the prompter interface instead of calling ShowText, to prove that the help context,
// the text and the result all pass through it in both directions.
TEST(TextWindowPrompter, TheProgramsPrompterShowsIt) {
    ModalWatchdog guard;
    QString text = QStringLiteral("a");
    onModal<frmText>([](frmText* w) {
        EXPECT_EQ(w->helpContext(), 8405);
        box(w)->setPlainText(QStringLiteral("b"));
        child<QPushButton>(w, "cmdOK")->click();
    });
    EXPECT_TRUE(
        QtPrompter(EditorTextPrompts()).showText(8405, text, QString(), 9000, 6000, true, false));
    EXPECT_EQ(text, QStringLiteral("b"));
}

TEST(TextWindowPrompter, ANoteFollowsTheProgramTitleInTheCaptionOnly) {
    ModalWatchdog guard;
    QString text = QStringLiteral("DELETE FROM t WHERE id IN (1, 2)");
    onModal<frmText>([&](frmText* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Dorvex - Value set of 2 selected record(s)"));
        // The note must not get into the text. The closure can compare with the caller's string
        // because that is still unchanged while the window is up.
        EXPECT_EQ(box(w)->toPlainText(), text);
        child<QPushButton>(w, "cmdOK")->click();
    });
    EXPECT_TRUE(QtPrompter(EditorTextPrompts())
                    .showNotedText(8405, text, QString(), 9000, 6000, true, false,
                                   QStringLiteral("Value set of 2 selected record(s)")));
    EXPECT_EQ(text, QStringLiteral("DELETE FROM t WHERE id IN (1, 2)"));
    // The next showing without a note has the program title alone.
    onModal<frmText>([](frmText* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Dorvex"));
        child<QPushButton>(w, "cmdOK")->click();
    });
    EXPECT_TRUE(
        QtPrompter(EditorTextPrompts()).showText(8405, text, QString(), 9000, 6000, true, false));
}

}  // namespace

namespace {

// Builds the smallest help folder that works: a topics file with one line, such as "8405
// preview.html A topic", and the page it names. Returns nothing so that ASSERT_TRUE can be used.
void writeHelpPage(int context, const QString& page) {
    const QString folder = testFolder() + QStringLiteral("/Dorvex.help");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile topics(folder + QStringLiteral("/topics.txt"));
    ASSERT_TRUE(topics.open(QIODevice::WriteOnly));
    topics.write(QByteArray::number(context) + ' ' + page.toUtf8() + " A topic\n");
    QFile html(folder + QLatin1Char('/') + page);
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    html.write("<h1>A topic</h1>");
}

TEST_F(TextWindow, F1OpensTheWindowsHelpTopic) {
    // The topic has to be on disk before F1 asks for it.
    writeHelpPage(8405, QStringLiteral("preview.html"));
    // Built by hand because open() always passes the help context 1234.
    auto w = std::make_unique<frmText>();
    w->prepare(8405, QStringLiteral("x"), QString(), 9000, 6000, true, false);
    w->show();
    pressKey(box(w.get()), Qt::Key_F1);
    ASSERT_NE(CurrentHelpViewer(), nullptr);
    EXPECT_EQ(CurrentHelpViewer()->currentPage(), QStringLiteral("preview.html"));
    EXPECT_EQ(w->text(), QStringLiteral("x"));
    // The viewer is shared by the whole program and would stay open after this test, and the next
    // one expects to find none.
    CloseHelp();
}

TEST_F(TextWindow, F1WithoutATopicDoesNothing) {
    // Help for another topic does exist, so the test shows that an unknown context opens nothing,
    // not even the page that is there.
    writeHelpPage(8405, QStringLiteral("preview.html"));
    auto w = open(QStringLiteral("x"), false);  // help context 1234 has no page
    pressKey(box(w.get()), Qt::Key_F1);
    EXPECT_EQ(CurrentHelpViewer(), nullptr);
    EXPECT_TRUE(scripted().prompts().empty());
}

}  // namespace

// --- the view over a large UTF-8 text ---------------------------------------

namespace {

// The read-only view that takes the place of the text box when the window is prepared with UTF-8
// bytes.
TextWindowView* view(QWidget* w) {
    return child<TextWindowView>(w, "txtTextView");
}

// Takes no editable flag, since this way of preparing the window is read-only. It sets no SQL
// window inserter either, so a test that needs one adds it.
std::unique_ptr<frmText> openUtf8(const QByteArray& text, bool wordWrap = false,
                                  const QString& note = QString()) {
    auto w = std::make_unique<frmText>();
    w->prepareUtf8(8701, text, kCsvFilter, 9600, 6300, wordWrap, note);
    w->show();
    return w;
}

// A text of many numbered lines.
QByteArray numberedLines(int count) {
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "line " + QByteArray::number(i) + ",\xc3\xa9\tx\r\n";
    return text;
}

}  // namespace

TEST_F(TextWindow, AUtf8TextShowsReadOnlyInItsView) {
    const QByteArray text = numberedLines(5000);
    auto w = openUtf8(text, false, QStringLiteral("5 of 9 records converted"));
    ASSERT_NE(view(w.get()), nullptr);
    EXPECT_TRUE(view(w.get())->isVisible());
    // The text box still exists in this mode but stays hidden, so box() finds it and only its
    // visibility tells the modes apart.
    EXPECT_FALSE(box(w.get())->isVisible());
    EXPECT_EQ(view(w.get())->accessibleName(), QStringLiteral("Text"));
    EXPECT_FALSE(w->editable());
    EXPECT_TRUE(child<QToolButton>(w.get(), "cmdOpen")->isHidden());
    EXPECT_TRUE(child<QPushButton>(w.get(), "cmdOK")->isHidden());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Dorvex - 5 of 9 records converted"));
    EXPECT_EQ(w->text(), QString::fromUtf8(text));
    // Each of the 5000 lines ends in \r\n, and the empty line after the last end counts too.
    EXPECT_EQ(view(w.get())->lineCount(), 5001);
    // A complete text carries the plain title.
    auto plain = openUtf8("a\r\n");
    EXPECT_EQ(plain->windowTitle(), QStringLiteral("Dorvex"));
}

TEST_F(TextWindow, TheViewSavesAndCopiesTheTextExactly) {
    // Ends in a three-byte character without a line end, so cutting the text short or adding a
    // final break would show.
    const QByteArray text = numberedLines(300) + "last line without an end \xe2\x80\x94";
    auto w = openUtf8(text);
    w->setSqlWindowInserter(toSqlWindow());
    const QString path = inFolder(QStringLiteral("view.csv"));
    scripted().answerFile(path);
    pressKey(view(w.get()), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(fileBytes(path), text);
    EXPECT_EQ(scripted().last().filter, kCsvFilter + QLatin1Char('|') + kOwnFilter);
    pressKey(view(w.get()), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(text));
    pressKey(view(w.get()), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // Must hold before the first entry is read below.
    ASSERT_EQ(mInserted.size(), 1);
    EXPECT_EQ(mInserted[0], QString::fromUtf8(text));
}

// Converted records saved over an older file on a disk that fills up: the
// old file stays whole and the message says why.
TEST_F(TextWindow, TheViewSavedOnAFullDiskLeavesTheOldFileWhole) {
    const QString path = inFolder(QStringLiteral("view.csv"));
    putBytes(path, "the old records\r\n");
    // At 13 bytes or more a line this is at least 39000 bytes, far beyond the limit of 4096 set
    // below, so the save fails partway.
    auto w = openUtf8(numberedLines(3000));
    scripted().answerFile(path);
    {
        // The block ends the limit straight after the save, so it can't disturb the checks or the
        // tests that follow.
        FileSizeLimit limit(4096);
        // Without a working limit the save would succeed, and the checks below would fail for the
        // wrong reason.
        ASSERT_TRUE(limit.active());
        pressKey(view(w.get()), Qt::Key_S, Qt::ControlModifier);
    }
    EXPECT_EQ(fileBytes(path), QByteArray("the old records\r\n"));
    // Hidden files are listed as well, so a half-written temporary file left in the folder would
    // be found.
    EXPECT_EQ(QDir(testFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("view.csv")});
    const auto messages = scripted().prompts(ScriptedPrompter::Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    // The message must be the system's own text for a file that has grown too large, not a general
    // one about saving.
    EXPECT_EQ(messages[0].text, qt_error_string(EFBIG));
}

TEST_F(TextWindow, TheViewSelectsWithTheKeysAndCopiesTheSelection) {
    auto w = openUtf8("first line\r\nsecond \xc3\xa9 line\r\nthird");
    TextWindowView* v = view(w.get());
    v->setFocus();
    pressKey(v, Qt::Key_Down);
    // Down and Right put the caret behind the "s" of "second". Eight steps with Shift then cover
    // "econd", a space, the accented letter and another space, so the letter's two bytes must
    // count as one step.
    pressKey(v, Qt::Key_Right);
    for (int i = 0; i < 8; ++i)
        pressKey(v, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(v->selectedText(), QString::fromUtf8("econd \xc3\xa9 "));
    pressKey(v, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("econd \xc3\xa9 "));
    // Extends the selection already there: its start stays behind the "s", and the line end it
    // crosses is copied as \r\n.
    pressKey(v, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(v->selectedText(), QString::fromUtf8("econd \xc3\xa9 line\r\nthird"));
    pressKey(v, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(v->selectedText(), QString::fromUtf8("first line\r\nsecond \xc3\xa9 line\r\nthird"));
    // Typing changes nothing.
    pressKey(v, Qt::Key_X);
    EXPECT_EQ(w->text(), QString::fromUtf8("first line\r\nsecond \xc3\xa9 line\r\nthird"));
}

TEST_F(TextWindow, TheViewScrollsToTheCaretAndWrapsWithCtrlW) {
    auto w = openUtf8(numberedLines(100000));
    TextWindowView* v = view(w.get());
    v->setFocus();
    pressKey(v, Qt::Key_End, Qt::ControlModifier);
    // Lines count from zero: 100000 lines that each end in a break leave an empty last one with
    // the number 100000.
    EXPECT_EQ(v->caret().line, 100000);
    // The window shows far fewer than 100 lines, so the view must have moved along with the caret.
    EXPECT_GT(v->firstVisibleLine(), 99900);
    EXPECT_FALSE(v->wordWrap());
    pressKey(v, Qt::Key_W, Qt::ControlModifier);
    // The key has to change both the view and the button, or the two would disagree at the next
    // click.
    EXPECT_TRUE(v->wordWrap());
    EXPECT_TRUE(child<QToolButton>(w.get(), "chkWordWrap")->isChecked());
    // A line longer than the view takes several rows; the text stays as it was.
    auto longLine = openUtf8(QByteArray(5000, 'x') + "\r\nend", true);
    TextWindowView* lv = view(longLine.get());
    EXPECT_TRUE(lv->wordWrap());
    // The largest scroll position plus one page is the number of rows. Unwrapped, the text has
    // just two lines, so more than two rows means the long one was broken up.
    EXPECT_GT(lv->verticalScrollBar()->maximum() + lv->verticalScrollBar()->pageStep(), 2);
    // 5000 letters, 2 characters of line end and 3 for "end"; wrapping has added none.
    EXPECT_EQ(longLine->text().size(), 5005);
}
