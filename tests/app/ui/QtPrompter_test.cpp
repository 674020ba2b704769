/*
 * Tests the message box and the modal dialogs behind QtPrompter by playing the user's part. A
 * prompter call blocks until its dialog is answered, so a test first registers an onModal callback
 * that acts on the dialog, then makes the call and checks the result. Where one dialog leads to
 * another, the callback registers the next one before the click or choice that brings it up.
 * Results are passed out through captured locals, and the file dialog tests also watch the
 * process-wide current folder.
 */
#include "app/ui/QtPrompter.h"
#include "ModalDriver.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "app/AppGlobals.h"
#include "app/ColorValue.h"
#include "app/ui/ColorPalette.h"
#include "app/ui/Help.h"
#include "app/ui/HelpViewer.h"
#include "app/ui/MessageDialog.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Delivers both events synchronously to w itself, whichever widget has the focus. The release goes
// to the same pointer, so w must still exist after the press, even if the press closed the dialog.
void pressKey(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

QString promptOf(MessageDialog* box) {
    return box->findChild<QLabel*>(QStringLiteral("lblPrompt"))->text();
}

// Types name into the file dialog's name box and confirms it, as a user does
// (selectFile leaves a focused name box alone).
void choose(QFileDialog* fd, const QString& name) {
    // This is the object name inside Qt's own widget-based file dialog; a native dialog has no
    // such child.
    QLineEdit* edit = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // A failure here returns from choose only; the calling callback carries on with the dialog
    // still unanswered.
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
    // The call is virtual, so QFileDialog's own accept() still runs and reads the name box.
    static_cast<QDialog*>(fd)->accept();  // QFileDialog hides accept()
}

}  // namespace

TEST(MessageDialog, ButtonsFollowTheStyle) {
    // The style is a sum. Its low part picks the buttons: 0 gives {1}, 1 gives {1, 2}, 3 gives {6,
    // 7, 2} and 4 gives {6, 7}. Adding 256 or 512 makes the second or third button the default,
    // and 16384 adds a help button. So 3 + 32 + 256 has buttons 6, 7 and 2 with 7 as the default.
    struct Case {
        int style;
        std::vector<int> buttons;
        int defaultResult;
        bool help;
    };
    const Case cases[] = {
        {0, {1}, 1, false},
        {1, {1, 2}, 1, false},
        {257, {1, 2}, 2, false},
        {3 + 32, {6, 7, 2}, 6, false},
        {3 + 32 + 256, {6, 7, 2}, 7, false},
        {3 + 512, {6, 7, 2}, 2, false},
        {4 + 32 + 16384, {6, 7}, 6, true},
        {4 + 256 + 16384, {6, 7}, 7, true},
        {48 + 16384, {1}, 1, true},
        {0 + 256, {1}, 1, false},  // no second button: the first stays default
    };
    for (const Case& c : cases) {
        MessageDialog box(QStringLiteral("Text"), c.style, QStringLiteral("Dorvex"), {}, 9100);
        int count = 0;
        // Tries the four result numbers used in the table, so a button that should be absent is
        // caught as well as one that is missing.
        for (int r : {1, 2, 6, 7}) {
            const bool expected =
                std::find(c.buttons.begin(), c.buttons.end(), r) != c.buttons.end();
            EXPECT_EQ(box.button(r) != nullptr, expected) << "style " << c.style << " button " << r;
            count += expected;
        }
        // Catches extra buttons that have no result number tried above. For 4 + 32 + 16384 the
        // total is two answers plus help, so three.
        EXPECT_EQ(box.findChildren<QPushButton*>().size(), count + (c.help ? 1 : 0));
        ASSERT_NE(box.button(c.defaultResult), nullptr);
        EXPECT_EQ(box.defaultButton(), box.button(c.defaultResult)) << "style " << c.style;
        EXPECT_EQ(box.helpButton() != nullptr, c.help);
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Dorvex"));
        for (QPushButton* b : box.findChildren<QPushButton*>()) {
            EXPECT_FALSE(b->objectName().isEmpty());
            EXPECT_FALSE(b->accessibleName().isEmpty());
        }
    }
}

TEST(MessageDialog, IconFollowsTheStyle) {
    // The button part is 0 in all of these, so the icon label depends on the icon part alone: none
    // for 0, one for the other four.
    for (int style : {0, 16, 32, 48, 64}) {
        MessageDialog box(QStringLiteral("Text"), style, QStringLiteral("Dorvex"), {}, 0);
        EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("imgIcon")) != nullptr, style != 0);
    }
}

TEST(QtPrompter, EscapeAndCloseAnswerCancelOrOk) {
    ModalWatchdog guard;
    QtPrompter p;
    struct Case {
        int style;
        bool useCloseBox;
        int expected;
    };
    // With a Cancel button, Escape and the close box answer 2; with a lone OK button they answer
    // 1. The default button plays no part in it: 1 + 256 still answers 2, and the help button in
    // 16 + 16384 does not count as a second answer.
    const Case cases[] = {
        {1, false, 2}, {3, false, 2}, {35, true, 2},          {1 + 256, false, 2},
        {0, false, 1}, {48, true, 1}, {16 + 16384, false, 1},
    };
    for (const Case& c : cases) {
        // Capturing c by reference is fine because the callback runs inside the messageBox call of
        // the same iteration.
        onModal<MessageDialog>([&](MessageDialog* box) {
            if (c.useCloseBox)
                box->close();
            else
                pressKey(box, Qt::Key_Escape);
        });
        EXPECT_EQ(p.messageBox("Go on?", c.style, "Dorvex", {}, 0), c.expected) << c.style;
    }
}

// A secret is typed into a masked box and given back only on OK.
TEST(QtPrompter, SecretPromptMasksWhatIsTyped) {
    ModalWatchdog guard;
    QtPrompter p;
    for (const bool ok : {true, false}) {
        onModal<QDialog>([&](QDialog* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("dlgSecret"));
            // Found by type and not by name, so a second line edit in this dialog would make the
            // lookup ambiguous.
            auto* edit = d->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
            EXPECT_FALSE(edit->accessibleName().isEmpty());
            edit->setText(QStringLiteral("Xq7 secret"));
            if (ok)
                d->accept();
            else
                d->reject();
        });
        // The starting value shows whether the call wrote to text: after a rejected dialog it must
        // still read "before".
        QString text = QStringLiteral("before");
        EXPECT_EQ(p.getSecret(8852, QStringLiteral("Enter passphrase for key '/k':"), text), ok);
        EXPECT_EQ(text, ok ? QStringLiteral("Xq7 secret") : QStringLiteral("before"));
    }
}

TEST(QtPrompter, YesNoBoxIgnoresEscape) {
    ModalWatchdog guard;
    QtPrompter p;
    bool stillOpen = false;
    // 36 is 32 + 4, a Yes/No box without Cancel, so neither Escape nor close has an answer to give
    // and both must be ignored. Visibility is recorded before the click on No, which is what
    // finally lets messageBox return.
    onModal<MessageDialog>([&](MessageDialog* box) {
        pressKey(box, Qt::Key_Escape);
        box->close();
        stillOpen = box->isVisible();
        box->button(MsgResult::No)->click();
    });
    EXPECT_EQ(p.messageBox("Replace?", 36, "Dorvex", {}, 0), MsgResult::No);
    EXPECT_TRUE(stillOpen);
    // The close box follows the same rule: it is left out for 36, which has no Cancel, and present
    // for 35, which has one.
    EXPECT_FALSE(MessageDialog("Replace?", 36, "Dorvex", {}, 0).windowFlags() &
                 Qt::WindowCloseButtonHint);
    EXPECT_TRUE(MessageDialog("Save?", 35, "Dorvex", {}, 0).windowFlags() &
                Qt::WindowCloseButtonHint);
}

TEST(QtPrompter, ButtonsAndEnterAnswerTheirNumbers) {
    ModalWatchdog guard;
    QtPrompter p;
    for (int r : {6, 7, 2}) {
        onModal<MessageDialog>([r](MessageDialog* box) { box->button(r)->click(); });
        EXPECT_EQ(p.messageBox("Save?", 35, "Dorvex", {}, 0), r);
    }
    // Enter presses the default button: the second one with 256.
    onModal<MessageDialog>([](MessageDialog* box) { pressKey(box, Qt::Key_Return); });
    EXPECT_EQ(p.messageBox("Save?", 35 + 256, "Dorvex", {}, 0), MsgResult::No);
    onModal<MessageDialog>([](MessageDialog* box) {
        EXPECT_EQ(promptOf(box), QStringLiteral("Line one\nLine two"));
        box->button(MsgResult::Ok)->click();
    });
    EXPECT_EQ(p.messageBox("Line one\nLine two", 64, "Title", {}, 0), MsgResult::Ok);
}

TEST(QtPrompter, HelpButtonOpensTheTopicAndKeepsTheBoxOpen) {
    ModalWatchdog guard;
    const QString folder = testFolder() + "/Dorvex.help";
    ASSERT_TRUE(QDir().mkpath(folder));
    // One topic per line: the context number, the page file, then the title. Only 9100 is listed,
    // and its page is written next to it.
    writeTestFile(folder + "/topics.txt", "9100 questions.html Questions\n");
    writeTestFile(folder + "/questions.html", "<h1>Questions</h1><p>Answer them.</p>");

    QtPrompter p;
    bool boxOpen = false;
    QString page;
    bool viewerShown = false;
    onModal<MessageDialog>([&](MessageDialog* box) {
        // The viewer has to open while the box is still modal. What it shows is copied into locals
        // here and compared once messageBox has returned.
        box->helpButton()->click();
        boxOpen = box->isVisible();
        HelpViewer* v = CurrentHelpViewer();
        viewerShown = v && v->isVisible();
        page = v ? v->currentPage() : QString();
        // Ends the box after the help click left it open; 33 is 32 + 1, with OK and Cancel, so
        // Escape answers Cancel.
        pressKey(box, Qt::Key_Escape);
    });
    EXPECT_EQ(p.messageBox("Go on?", 33 + 16384, "Dorvex", folder, 9100), MsgResult::Cancel);
    EXPECT_TRUE(boxOpen);
    EXPECT_TRUE(viewerShown);
    EXPECT_EQ(page, QStringLiteral("questions.html"));
    // There is no fixture to close the viewer in these tests. The null check also makes sure that
    // the F1 part below sees a newly opened viewer and not this one.
    CloseHelp();
    EXPECT_EQ(CurrentHelpViewer(), nullptr);

    // F1 opens the topic too.
    onModal<MessageDialog>([&](MessageDialog* box) {
        pressKey(box, Qt::Key_F1);
        boxOpen = box->isVisible();
        viewerShown = CurrentHelpViewer() && CurrentHelpViewer()->isVisible();
        box->button(MsgResult::Yes)->click();
    });
    EXPECT_EQ(p.messageBox("Go on?", 36 + 16384, "Dorvex", folder, 9100), MsgResult::Yes);
    EXPECT_TRUE(boxOpen);
    EXPECT_TRUE(viewerShown);
    CloseHelp();
}

TEST(QtPrompter, HelpButtonWithoutHelpFolderDoesNothing) {
    ModalWatchdog guard;
    QtPrompter p;
    bool boxOpen = false;
    onModal<MessageDialog>([&](MessageDialog* box) {
        box->helpButton()->click();
        boxOpen = box->isVisible();
        box->button(MsgResult::Ok)->click();
    });
    // The folder "none" is not created here, so the help button has no topics to read; the box
    // must stay usable and still answer OK, which is 1.
    EXPECT_EQ(p.messageBox("Done.", 48 + 16384, "Dorvex", testFolder() + "/none", 9200), 1);
    EXPECT_TRUE(boxOpen);
    EXPECT_EQ(CurrentHelpViewer(), nullptr);
}

TEST(QtPrompter, OpenDialogInsistsOnAnExistingFile) {
    ModalWatchdog guard;
    CurrentFolderGuard keep;
    // Symbolic links are resolved up front, because the paths below are compared as text with
    // other canonical paths.
    const QString dir = QDir(testFolder()).canonicalPath();
    ASSERT_TRUE(QDir(dir).mkdir("sql"));
    writeTestFile(dir + "/sql/query.sql");
    // Starts one level above the file to be chosen, so the last check can tell that the current
    // folder moved to sql.
    QDir::setCurrent(dir);

    FileDialogSpec d;
    d.fileName = dir + "/sql/start.sql";
    // Labels and patterns alternate between the bars. The index counts from 1, so 2 selects All
    // Files, and *.* reaches Qt as *, since in Qt *.* would leave out names without a dot.
    d.filter = "SQL Files (*.sql)|*.sql|All Files (*.*)|*.*";
    d.filterIndex = 2;
    d.defaultExt = "sql";
    d.flags = FileFlags::FileMustExist | FileFlags::HideReadOnly;

    QString message;
    onModal<QFileDialog>([&](QFileDialog* fd) {
        EXPECT_EQ(fd->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(QDir(fd->directory()).canonicalPath(), dir + "/sql");
        EXPECT_EQ(fd->nameFilters(), QStringList({"SQL Files (*.sql)", "All Files (*)"}));
        EXPECT_EQ(fd->selectedNameFilter(), QStringLiteral("All Files (*)"));
        // Registered before choose, because the missing name is what brings up the message. The
        // message's callback in turn registers the second file dialog before it presses OK.
        onModal<MessageDialog>([&](MessageDialog* box) {
            message = promptOf(box);
            // Typed without an extension; defaultExt completes it to query.sql, the file that
            // exists.
            onModal<QFileDialog>([](QFileDialog* again) { choose(again, "query"); });
            box->button(MsgResult::Ok)->click();
        });
        choose(fd, "missing.sql");
    });
    QtPrompter p;
    ASSERT_TRUE(p.openFile(d));
    EXPECT_EQ(message,
              QStringLiteral("missing.sql\nFile not found.\nCheck the file name and try again."));
    EXPECT_EQ(QFileInfo(d.fileName).canonicalFilePath(), dir + "/sql/query.sql");
    EXPECT_EQ(d.fileTitle, QStringLiteral("query.sql"));
    // Without flag 8 the current folder follows the chosen file.
    EXPECT_EQ(QDir::current().canonicalPath(), dir + "/sql");
}

TEST(QtPrompter, FolderStaysWithNoChangeDirAndCancelIsFalse) {
    ModalWatchdog guard;
    CurrentFolderGuard keep;
    const QString dir = QDir(testFolder()).canonicalPath();
    ASSERT_TRUE(QDir(dir).mkdir("in"));
    writeTestFile(dir + "/in/a.xml");
    QDir::setCurrent(dir);
    QtPrompter p;

    FileDialogSpec d;
    d.fileName = "a.xml";
    d.initDir = dir + "/in";
    d.flags = FileFlags::FileMustExist | FileFlags::NoChangeDir;
    onModal<QFileDialog>([&](QFileDialog* fd) {
        // The file name has no folder, so the dialog must start in initDir and not in the current
        // folder.
        EXPECT_EQ(QDir(fd->directory()).canonicalPath(), dir + "/in");
        choose(fd, "a.xml");
    });
    ASSERT_TRUE(p.openFile(d));
    EXPECT_EQ(QDir::current().canonicalPath(), dir);

    // A cancelled dialog must leave no trace: the call returns false, and both the spec's file
    // name and the current folder stay as they were.
    FileDialogSpec cancelled;
    cancelled.fileName = "keep.sql";
    onModal<QFileDialog>([](QFileDialog* fd) { fd->reject(); });
    EXPECT_FALSE(p.saveFile(cancelled));
    EXPECT_EQ(cancelled.fileName, QStringLiteral("keep.sql"));
    EXPECT_EQ(QDir::current().canonicalPath(), dir);
}

TEST(QtPrompter, SaveDialogAsksBeforeReplacingAndRefusesReadOnly) {
    ModalWatchdog guard;
    CurrentFolderGuard keep;
    const QString dir = QDir(testFolder()).canonicalPath();
    writeTestFile(dir + "/old.sql");
    writeTestFile(dir + "/locked.sql");
    // Owner read permission alone makes the file read-only, which leads to the refusal expected as
    // the second message.
    ASSERT_TRUE(QFile::setPermissions(dir + "/locked.sql", QFile::ReadOwner));

    FileDialogSpec d;
    d.fileName = dir + "/old.sql";
    d.defaultExt = "sql";
    d.filter = "SQL Files (*.sql)|*.sql";
    d.flags = 34822;
    QStringList messages;
    // old.sql: No, back to the dialog; locked.sql: refused; old.sql again: Yes.
    onModal<QFileDialog>([&](QFileDialog* fd) {
        EXPECT_EQ(fd->acceptMode(), QFileDialog::AcceptSave);
        onModal<MessageDialog>([&](MessageDialog* box) {
            messages << promptOf(box);
            EXPECT_NE(box->button(MsgResult::Yes), nullptr);
            onModal<QFileDialog>([&](QFileDialog* fd2) {
                onModal<MessageDialog>([&](MessageDialog* box2) {
                    messages << promptOf(box2);
                    onModal<QFileDialog>([&](QFileDialog* fd3) {
                        onModal<MessageDialog>([&](MessageDialog* box3) {
                            messages << promptOf(box3);
                            box3->button(MsgResult::Yes)->click();
                        });
                        // Without its extension on purpose: defaultExt must be added before the
                        // check for an existing file, so the question equals the first one.
                        choose(fd3, "old");
                    });
                    box2->button(MsgResult::Ok)->click();
                });
                choose(fd2, "locked.sql");
            });
            box->button(MsgResult::No)->click();
        });
        choose(fd, "old.sql");
    });
    QtPrompter p;
    ASSERT_TRUE(p.saveFile(d));
    // Fatal, since the list is indexed up to 2 below.
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0], QStringLiteral("old.sql already exists.\nDo you want to replace it?"));
    EXPECT_TRUE(
        messages[1].startsWith(QStringLiteral("locked.sql\nThis file is set to read-only.")));
    EXPECT_EQ(messages[2], messages[0]);
    EXPECT_EQ(d.fileName, dir + "/old.sql");
    // Windows refuses to delete a read-only file, so write permission is given back at the end.
    QFile::setPermissions(dir + "/locked.sql", QFile::ReadOwner | QFile::WriteOwner);
}

TEST(QtPrompter, SaveDialogAddsTheDefaultExtensionAndNeedsAnExistingFolder) {
    ModalWatchdog guard;
    CurrentFolderGuard keep;
    const QString dir = QDir(testFolder()).canonicalPath();
    FileDialogSpec d;
    d.fileName = dir + "/x.sql";
    d.defaultExt = "sql";
    d.flags = 34822 | FileFlags::NoChangeDir;
    QString message;
    onModal<QFileDialog>([&](QFileDialog* fd) {
        onModal<MessageDialog>([&](MessageDialog* box) {
            message = promptOf(box);
            // The extension is added to a full path too: report becomes report.sql. No file of
            // that name exists yet, so no replace question is expected and no callback is
            // registered for one.
            onModal<QFileDialog>([&](QFileDialog* again) { choose(again, dir + "/report"); });
            box->button(MsgResult::Ok)->click();
        });
        choose(fd, dir + "/nowhere/report.sql");
    });
    QtPrompter p;
    ASSERT_TRUE(p.saveFile(d));
    EXPECT_TRUE(message.contains(QStringLiteral("Path does not exist."))) << message.toStdString();
    EXPECT_EQ(d.fileName, dir + "/report.sql");
    EXPECT_EQ(d.fileTitle, QStringLiteral("report.sql"));
}

TEST(QtPrompter, ColourDialogStartsAtTheColourAndReturnsTheChoice) {
    ModalWatchdog guard;
    QtPrompter p;
    // Used in both directions: it sets the colour the dialog starts with and receives the choice.
    std::uint32_t colour = RgbColor(255, 192, 255);
    onModal<QColorDialog>([](QColorDialog* dlg) {
        EXPECT_EQ(dlg->currentColor(), QColor(255, 192, 255));
        dlg->setCurrentColor(QColor(128, 0, 128));
        dlg->accept();
    });
    ASSERT_TRUE(p.chooseColor(colour));
    EXPECT_EQ(colour, RgbColor(128, 0, 128));

    // A system colour is stored as its own value and turned into a real colour by ToQColor for
    // display. After a cancel the variable must still hold the system value and not the colour it
    // was shown as.
    std::uint32_t system = SysColor::WindowBackground;
    onModal<QColorDialog>([](QColorDialog* dlg) {
        EXPECT_EQ(dlg->currentColor(), ToQColor(SysColor::WindowBackground));
        dlg->reject();
    });
    EXPECT_FALSE(p.chooseColor(system));
    EXPECT_EQ(system, SysColor::WindowBackground);
}
