/*
 * Drives the modal text prompt from the inside and checks what its caller gets back. GetText
 * returns only when the dialog has closed, so a test first hands onModal the steps to take in the
 * dialog and then makes the call. The string passed in is both the suggestion and the result: true
 * means it now holds the box's text, false that it was left alone. The last tests reach the same
 * dialog through the program's prompter and open its help topic.
 */
#include "editor/ui/dlgText.h"

#include "ModalDriver.h"
#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "WidgetDriver.h"
#include "app/ui/Help.h"
#include "app/ui/HelpViewer.h"
#include "app/ui/QtPrompter.h"
#include "editor/ui/TextWindows.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLineEdit* box(QWidget* w) {
    return child<QLineEdit>(w, "txtText");
}

class TextPrompt : public ::testing::Test {
protected:
    ModalWatchdog mGuard;
};

TEST_F(TextPrompt, ShowsThePromptAndTheSuggestedTextWhollySelected) {
    QString text = QStringLiteral("Customers");
    onModal<dlgText>([](dlgText* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("dlgText"));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Dorvex"));
        EXPECT_EQ(w->helpContext(), 8704);
        EXPECT_EQ(child<QLabel>(w, "lblPrompt")->text(), QStringLiteral("Table name:-"));
        QLineEdit* t = box(w);
        // focusWidget names the control that holds the focus within the dialog, whether or not the
        // dialog is the active window, which hasFocus would need.
        EXPECT_EQ(w->focusWidget(), t);
        EXPECT_EQ(t->selectionStart(), 0);
        EXPECT_EQ(t->selectedText(), QStringLiteral("Customers"));
        EXPECT_TRUE(child<QPushButton>(w, "cmdOK")->isDefault());
        EXPECT_FALSE(child<QPushButton>(w, "cmdCancel")->isDefault());
        EXPECT_EQ(w->size(), QSize(234, 95));
        // Typing replaces the suggestion.
        pressKey(t, Qt::Key_O, Qt::NoModifier, QStringLiteral("O"));
        pressKey(t, Qt::Key_R, Qt::NoModifier, QStringLiteral("r"));
        child<QPushButton>(w, "cmdOK")->click();
    });
    EXPECT_TRUE(GetText(8704, QStringLiteral("Table name:-"), text));
    // The O takes the place of the nine selected letters and the r follows it.
    EXPECT_EQ(text, QStringLiteral("Or"));
}

TEST_F(TextPrompt, EnterConfirmsTheText) {
    QString text = QStringLiteral("t");
    onModal<dlgText>([](dlgText* w) {
        box(w)->setText(QStringLiteral("[Order Details]"));
        // The key goes to the text box, not to a button: Enter there has to reach the default
        // button, OK.
        pressKey(box(w), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    });
    EXPECT_TRUE(GetText(8704, QStringLiteral("Table name:-"), text));
    EXPECT_EQ(text, QStringLiteral("[Order Details]"));
}

TEST_F(TextPrompt, OkWithAnEmptyBoxGivesAnEmptyText) {
    QString text = QStringLiteral("Customers");
    onModal<dlgText>([](dlgText* w) {
        // One Delete empties the box because the suggestion is selected whole.
        pressKey(box(w), Qt::Key_Delete);
        EXPECT_TRUE(box(w)->text().isEmpty());
        child<QPushButton>(w, "cmdOK")->click();
    });
    // An empty text is an answer too. The true result is what tells it from a cancelled prompt, so
    // callers can't judge by the text alone.
    EXPECT_TRUE(GetText(8704, QStringLiteral("Table name:-"), text));
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(TextPrompt, CancelEscAndTheCloseBoxKeepTheText) {
    // The ways of leaving without confirming, run one after another against the same expectations.
    const std::function<void(dlgText*)> ways[] = {
        [](dlgText* w) { child<QPushButton>(w, "cmdCancel")->click(); },
        [](dlgText* w) { pressKey(box(w), Qt::Key_Escape); },
        [](dlgText* w) { w->close(); },
        // Enter on the focused Cancel button presses Cancel, not the default.
        [](dlgText* w) {
            QPushButton* cancel = child<QPushButton>(w, "cmdCancel");
            cancel->setFocus();
            pressKey(cancel, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        },
    };
    for (const auto& closeIt : ways) {
        QString text = QStringLiteral("Customers");
        onModal<dlgText>([&](dlgText* w) {
            // The box is changed first; otherwise the check below would also pass if the box's
            // text were copied back on cancel.
            box(w)->setText(QStringLiteral("changed"));
            closeIt(w);
        });
        EXPECT_FALSE(GetText(8704, QStringLiteral("Table name:-"), text));
        EXPECT_EQ(text, QStringLiteral("Customers"));
    }
    // Leaving with changed text raises no question through the prompter.
    EXPECT_TRUE(scripted().prompts().empty());
}

TEST_F(TextPrompt, EmptySuggestionStartsEmpty) {
    QString text;
    onModal<dlgText>([](dlgText* w) {
        EXPECT_TRUE(box(w)->text().isEmpty());
        // The dialog starts unconfirmed, so closing it by anything but a confirmation reads as a
        // cancel.
        EXPECT_FALSE(w->confirmed());
        pressKey(box(w), Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        child<QPushButton>(w, "cmdOK")->click();
    });
    EXPECT_TRUE(GetText(0, QStringLiteral("Name:"), text));
    EXPECT_EQ(text, QStringLiteral("x"));
}

}  // namespace

namespace {

TEST_F(TextPrompt, TheProgramsPrompterShowsIt) {
    QString text = QStringLiteral("t");
    onModal<dlgText>([](dlgText* w) {
        box(w)->setText(QStringLiteral("Orders"));
        child<QPushButton>(w, "cmdOK")->click();
    });
    // The prompter is given the editor's prompts when it is built, and its getText goes through
    // them to the same dialog, with the same rule for the result.
    EXPECT_TRUE(
        QtPrompter(EditorTextPrompts()).getText(8704, QStringLiteral("Table name:-"), text));
    EXPECT_EQ(text, QStringLiteral("Orders"));
}

}  // namespace

namespace {

TEST_F(TextPrompt, F1OpensItsHelpTopic) {
    // The help folder has to be in place before F1 is pressed, its topic list as well as the page.
    const QString folder = testFolder() + QStringLiteral("/Dorvex.help");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile topics(folder + QStringLiteral("/topics.txt"));
    ASSERT_TRUE(topics.open(QIODevice::WriteOnly));
    // The line ties the context number 8704, which the dialog is given by GetText, to a page file
    // and a title.
    topics.write("8704 table-name.html Table name\n");
    topics.close();
    QFile html(folder + QStringLiteral("/table-name.html"));
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    html.write("<h1>Table name</h1>");
    html.close();

    QString text = QStringLiteral("t");
    QString page;
    onModal<dlgText>([&](dlgText* w) {
        pressKey(box(w), Qt::Key_F1);
        // Read while the viewer is still open, and kept for the check after the dialog. Without a
        // viewer the page stays empty and that check fails, with no null pointer followed.
        page = CurrentHelpViewer() ? CurrentHelpViewer()->currentPage() : QString();
        CloseHelp();
        // Opening and closing help leaves the prompt up, so it still needs the Escape below to let
        // GetText return.
        EXPECT_TRUE(w->isVisible());
        pressKey(box(w), Qt::Key_Escape);
    });
    EXPECT_FALSE(GetText(8704, QStringLiteral("Table name:-"), text));
    EXPECT_EQ(page, QStringLiteral("table-name.html"));
}

}  // namespace
