#include "editor/ui/dlgText.h"

#include "ScriptedPrompter.h"
#include "WidgetDriver.h"
#include "app/ui/QtPrompter.h"
#include "editor/ui/TextWindows.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLineEdit* box(QWidget* w) {
    return child<QLineEdit>(w, "txtText");
}

TEST(TextPrompt, ShowsThePromptAndTheSuggestedTextWhollySelected) {
    QString text = QStringLiteral("Customers");
    whenModal<dlgText>([](dlgText* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("dlgText"));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Dorvex"));
        EXPECT_EQ(w->helpContext(), 8704);
        EXPECT_EQ(child<QLabel>(w, "lblPrompt")->text(), QStringLiteral("Table name:-"));
        QLineEdit* t = box(w);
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
    EXPECT_EQ(text, QStringLiteral("Or"));
}

TEST(TextPrompt, EnterConfirmsTheText) {
    QString text = QStringLiteral("t");
    whenModal<dlgText>([](dlgText* w) {
        box(w)->setText(QStringLiteral("[Order Details]"));
        pressKey(box(w), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    });
    EXPECT_TRUE(GetText(8704, QStringLiteral("Table name:-"), text));
    EXPECT_EQ(text, QStringLiteral("[Order Details]"));
}

TEST(TextPrompt, OkWithAnEmptyBoxGivesAnEmptyText) {
    QString text = QStringLiteral("Customers");
    whenModal<dlgText>([](dlgText* w) {
        pressKey(box(w), Qt::Key_Delete);
        EXPECT_TRUE(box(w)->text().isEmpty());
        child<QPushButton>(w, "cmdOK")->click();
    });
    EXPECT_TRUE(GetText(8704, QStringLiteral("Table name:-"), text));
    EXPECT_TRUE(text.isEmpty());
}

TEST(TextPrompt, CancelEscAndTheCloseBoxKeepTheText) {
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
        whenModal<dlgText>([&](dlgText* w) {
            box(w)->setText(QStringLiteral("changed"));
            closeIt(w);
        });
        EXPECT_FALSE(GetText(8704, QStringLiteral("Table name:-"), text));
        EXPECT_EQ(text, QStringLiteral("Customers"));
    }
    EXPECT_TRUE(scripted().prompts().empty());
}

TEST(TextPrompt, EmptySuggestionStartsEmpty) {
    QString text;
    whenModal<dlgText>([](dlgText* w) {
        EXPECT_TRUE(box(w)->text().isEmpty());
        EXPECT_FALSE(w->confirmed());
        pressKey(box(w), Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        child<QPushButton>(w, "cmdOK")->click();
    });
    EXPECT_TRUE(GetText(0, QStringLiteral("Name:"), text));
    EXPECT_EQ(text, QStringLiteral("x"));
}

}  // namespace

namespace {

TEST(TextPrompt, TheProgramsPrompterShowsIt) {
    QString text = QStringLiteral("t");
    whenModal<dlgText>([](dlgText* w) {
        box(w)->setText(QStringLiteral("Orders"));
        child<QPushButton>(w, "cmdOK")->click();
    });
    EXPECT_TRUE(QtPrompter().getText(8704, QStringLiteral("Table name:-"), text));
    EXPECT_EQ(text, QStringLiteral("Orders"));
}

}  // namespace
