/*
 * Checks a tag list panel working on a TagStore, with its message prompts recorded and answered by
 * a scripted prompter instead of a user. Typed text waits in the panel's one combo until a commit,
 * a click on another tag or ConfirmTagValueSync writes it to the store under the tag the combo is
 * bound to. The selected row and the combo's tag are separate states that can differ, and several
 * tests depend on that. Tags are stored under an uppercase key, while the list shows the name as
 * typed.
 */
#include "tags/TagsPanel.h"

#include "ScriptedPrompter.h"
#include "app/Prompter.h"

#include <gtest/gtest.h>

namespace {

using Kind = ScriptedPrompter::Kind;

class TagsPanelTest : public ::testing::Test {
protected:
    // A test that leaves the script undrained fails here, so tests that cause prompts clear them
    // once checked.
    void TearDown() override { EXPECT_TRUE(scripted().drained()); }

    // Gives the bound tag a value through the combo, as Enter does.
    void commit(const QString& text) {
        // Setting the text stores nothing by itself. The commit writes it to the tag the combo is
        // bound to, so a tag must have been added or clicked before.
        panel.setComboText(text);
        panel.CommitAndRefresh();
    }

    QStringList names() const {
        QStringList list;
        for (const TagsPanel::Item& item : panel.items())
            list.append(item.text);
        return list;
    }

    // Expects exactly one message since the last clear, then clears it so that the next check
    // starts from zero. A failed ASSERT returns from this helper only, and the calling test goes
    // on.
    void expectWarning(const QString& text) {
        const auto messages = scripted().prompts(Kind::Message);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, text);
        // Only the low byte of the style is compared, so flags above it don't affect the check.
        EXPECT_EQ(messages[0].style & 0xFF, MsgStyle::Exclamation);
        scripted().clear();
    }

    // The store must be declared before the panel, which is constructed from it: members are built
    // in this order and destroyed in reverse.
    TagStore store;
    TagsPanel panel{store};
};

TEST_F(TagsPanelTest, AddNamesTagsNewTagThenNumbersThem) {
    EXPECT_EQ(panel.AddTag(), 0);
    EXPECT_EQ(panel.AddTag(), 1);
    EXPECT_EQ(panel.AddTag(), 2);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("NewTag"), QStringLiteral("NewTag2"),
                                    QStringLiteral("NewTag3")}));
    EXPECT_EQ(panel.items()[2].key, QStringLiteral("NEWTAG3"));
    EXPECT_EQ(store.keys(), (QStringList{QStringLiteral("NEWTAG"), QStringLiteral("NEWTAG2"),
                                         QStringLiteral("NEWTAG3")}));
    // The key is in the store from the moment the tag is added, but holds no value until a commit.
    EXPECT_FALSE(store.hasValue(QStringLiteral("NewTag3")));
    // The new tag is selected and the combo shows it, empty.
    EXPECT_EQ(panel.selected(), 2);
    EXPECT_TRUE(panel.comboVisible());
    EXPECT_EQ(panel.comboKey(), QStringLiteral("NEWTAG3"));
    EXPECT_TRUE(panel.comboText().isEmpty());
    EXPECT_TRUE(panel.comboValues().isEmpty());

    // Renaming row 0 frees the plain name, so the fourth tag is called NewTag and not NewTag4.
    ASSERT_TRUE(panel.Rename(0, QStringLiteral("Region")));
    EXPECT_EQ(panel.AddTag(), 3);
    EXPECT_EQ(panel.items()[3].text, QStringLiteral("NewTag")) << "the name is free again";
}

TEST_F(TagsPanelTest, RenameAcceptsNameCharactersOnly) {
    panel.AddTag();
    struct Case {
        const char* name;
        bool valid;
    };
    // The cases run in order on one tag, so each refusal must leave the last accepted name: my-tag
    // is refused while the tag is called @at, and @at stays.
    const Case cases[] = {{"2nd_Value", true}, {"A#1", true},     {"x$", true},
                          {"@at", true},       {"my-tag", false}, {"", false},
                          {"a b", false},      {"Größe", false},  {"tab\t", false}};
    for (const Case& c : cases) {
        const QString before = panel.items()[0].text;
        const bool accepted = panel.Rename(0, QString::fromUtf8(c.name));
        EXPECT_EQ(accepted, c.valid) << c.name;
        if (c.valid) {
            EXPECT_TRUE(scripted().prompts().empty()) << c.name;
            EXPECT_EQ(panel.items()[0].text, QString::fromUtf8(c.name));
            EXPECT_EQ(panel.items()[0].toolTip, QString::fromUtf8(c.name));
            EXPECT_EQ(panel.items()[0].key, QString::fromUtf8(c.name).toUpper());
            EXPECT_TRUE(store.contains(QString::fromUtf8(c.name)));
        } else {
            expectWarning(QStringLiteral("Please give a valid name."));
            EXPECT_EQ(panel.items()[0].text, before) << c.name;
            EXPECT_TRUE(store.contains(before));
        }
    }
}

// Names are compared by key: region and Region both give REGION, so the second tag keeps its name,
// its key and its place in the combo.
TEST_F(TagsPanelTest, RenameToAnotherTagsNameInAnyCaseIsRefused) {
    panel.AddTag();
    panel.Rename(0, QStringLiteral("Region"));
    panel.AddTag();
    EXPECT_FALSE(panel.Rename(1, QStringLiteral("region")));
    expectWarning(QStringLiteral("A tag named 'region' already exists."));
    EXPECT_EQ(panel.items()[1].text, QStringLiteral("NewTag"));
    EXPECT_EQ(panel.items()[1].key, QStringLiteral("NEWTAG"));
    EXPECT_EQ(panel.comboKey(), QStringLiteral("NEWTAG"));
    EXPECT_EQ(store.count(), 2);
}

TEST_F(TagsPanelTest, RenameInAnotherCaseKeepsTheKeyAndTheValues) {
    panel.AddTag();
    commit(QStringLiteral("7"));
    // The new name gives the same key, NEWTAG, so the tag must not count as a duplicate of itself.
    ASSERT_TRUE(panel.Rename(0, QStringLiteral("newtag")));
    EXPECT_EQ(panel.items()[0].key, QStringLiteral("NEWTAG"));
    EXPECT_EQ(panel.items()[0].text, QStringLiteral("newtag"));
    EXPECT_EQ(store.currentValue(QStringLiteral("NEWTAG")), QStringLiteral("7"));

    ASSERT_TRUE(panel.Rename(0, QStringLiteral("Region")));
    EXPECT_EQ(store.currentValue(QStringLiteral("REGION")), QStringLiteral("7"))
        << "the values move with the name";
    EXPECT_EQ(panel.comboKey(), QStringLiteral("REGION")) << "the combo follows its tag";
    EXPECT_EQ(panel.items()[0].value, QStringLiteral("7"));
}

// Selecting a row does not rebind the combo. A rename of row 0 must therefore leave the combo on
// NEWTAG2, the tag added last.
TEST_F(TagsPanelTest, RenamingAnotherTagLeavesTheCombosTag) {
    panel.AddTag();   // NewTag
    panel.AddTag();   // NewTag2, shown in the combo
    panel.select(0);  // selected by the keyboard, not clicked
    ASSERT_TRUE(panel.Rename(0, QStringLiteral("Region")));
    EXPECT_EQ(panel.comboKey(), QStringLiteral("NEWTAG2"));
}

TEST_F(TagsPanelTest, CommitsRememberDistinctValuesMostRecentFirst) {
    panel.AddTag();
    for (const char* v : {"a", "b", "a"})
        commit(QString::fromLatin1(v));
    // The store keeps the newest value last and the combo lists it first. Committing a, b, a moves
    // a to the end, giving b, a in the store and a, b in the combo.
    EXPECT_EQ(store.values(QStringLiteral("NewTag")),
              (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(panel.comboValues(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(panel.comboText(), QStringLiteral("a"));
    EXPECT_EQ(panel.items()[0].value, QStringLiteral("a"));

    commit(QStringLiteral("A"));
    EXPECT_EQ(panel.comboValues(),
              (QStringList{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b")}))
        << "case-sensitive";

    // An empty commit leaves the current value alone but still fills the combo once more.
    const int fills = panel.comboFills();
    commit(QString());
    EXPECT_EQ(store.currentValue(QStringLiteral("NewTag")), QStringLiteral("A"))
        << "an empty text is ignored";
    EXPECT_EQ(panel.comboFills(), fills + 1);
}

TEST_F(TagsPanelTest, ClickingAnotherTagCommitsTheTypedValueFirst) {
    panel.AddTag();
    panel.AddTag();
    panel.ItemClick(0);
    panel.setComboText(QStringLiteral("north"));
    // The commit has to come before the combo moves to the other tag, otherwise north would end up
    // under NewTag2.
    panel.ItemClick(1);
    EXPECT_EQ(store.currentValue(QStringLiteral("NewTag")), QStringLiteral("north"));
    EXPECT_EQ(panel.items()[0].value, QStringLiteral("north"));
    EXPECT_EQ(panel.comboKey(), QStringLiteral("NEWTAG2"));
    EXPECT_TRUE(panel.comboText().isEmpty());

    // Clicking the tag the combo shows keeps what is typed.
    panel.setComboText(QStringLiteral("typed"));
    // An unchanged fill count shows that the combo was not filled again, which could have replaced
    // the typed text.
    const int fills = panel.comboFills();
    panel.ItemClick(1);
    EXPECT_EQ(panel.comboText(), QStringLiteral("typed"));
    EXPECT_EQ(panel.comboFills(), fills);
    EXPECT_FALSE(store.hasValue(QStringLiteral("NewTag2")));

    panel.ItemClick(0);
    EXPECT_EQ(panel.comboValues(), QStringList{QStringLiteral("north")});
    EXPECT_EQ(panel.comboText(), QStringLiteral("north"));
}

TEST_F(TagsPanelTest, ConfirmTagValueSyncCommitsATypedValueOfThatTagOnly) {
    panel.AddTag();
    panel.Rename(0, QStringLiteral("Region"));
    panel.setComboText(QStringLiteral("north"));
    // A name other than the combo's tag commits nothing. The match ignores case, so region below
    // reaches Region.
    panel.ConfirmTagValueSync(QStringLiteral("Other"));
    EXPECT_FALSE(store.hasValue(QStringLiteral("Region")));
    panel.ConfirmTagValueSync(QStringLiteral("region"));
    EXPECT_EQ(store.currentValue(QStringLiteral("Region")), QStringLiteral("north"));
    EXPECT_EQ(panel.comboValues(), QStringList{QStringLiteral("north")});

    // Nothing typed since: nothing to commit, and the order stays.
    commit(QStringLiteral("south"));
    panel.setComboText(QStringLiteral("north"));
    panel.ConfirmTagValueSync(QStringLiteral("REGION"));
    EXPECT_EQ(store.currentValue(QStringLiteral("Region")), QStringLiteral("north"));
    const int fills = panel.comboFills();
    panel.ConfirmTagValueSync(QStringLiteral("REGION"));
    EXPECT_EQ(panel.comboFills(), fills) << "the Value column already shows the text";
}

TEST_F(TagsPanelTest, RemoveAsksOnlyWithTwoOrMoreValues) {
    panel.AddTag();
    commit(QStringLiteral("1"));
    panel.AddTag();
    commit(QStringLiteral("1"));
    commit(QStringLiteral("2"));

    // The answer is queued before the removal because the question is asked and answered inside
    // RemoveSelected.
    scripted().answerMessage(MsgResult::Cancel);
    panel.select(1);
    panel.RemoveSelected();
    ASSERT_EQ(scripted().prompts().size(), 1u);
    EXPECT_EQ(scripted().last().text, QStringLiteral("Remove tag 'NewTag2'?"));
    EXPECT_EQ(scripted().last().style & 0xFF, MsgStyle::OkCancel | MsgStyle::Question);
    EXPECT_EQ(panel.items().size(), 2);
    EXPECT_TRUE(panel.comboVisible()) << "Cancel changes nothing";

    scripted().answerMessage(MsgResult::Ok);
    // Cancel kept row 1 selected, so this asks about the same tag again.
    panel.RemoveSelected();
    EXPECT_EQ(names(), QStringList{QStringLiteral("NewTag")});
    EXPECT_FALSE(store.contains(QStringLiteral("NewTag2")));
    EXPECT_FALSE(panel.comboVisible());
    // Drops both recorded questions, so the emptiness check below sees only prompts from the next
    // removal.
    scripted().clear();

    panel.select(0);
    panel.RemoveSelected();  // one value: no question
    EXPECT_TRUE(scripted().prompts().empty());
    EXPECT_TRUE(panel.items().isEmpty());
    EXPECT_TRUE(store.isEmpty());
    EXPECT_EQ(panel.selected(), -1);
    panel.RemoveSelected();  // nothing selected: nothing happens
}

TEST_F(TagsPanelTest, RemoveDropsTheTypedTextWhicheverTagTheComboShows) {
    panel.AddTag();
    panel.AddTag();
    panel.ItemClick(1);
    panel.setComboText(QStringLiteral("typed"));
    panel.RemoveSelected();
    EXPECT_FALSE(panel.comboVisible());
    // The typed text must not pass to the tag that remains.
    EXPECT_FALSE(store.hasValue(QStringLiteral("NewTag")));

    panel.AddTag();  // NewTag2 again, shown in the combo
    panel.setComboText(QStringLiteral("dropped"));
    panel.select(0);  // NewTag, selected without a click
    panel.RemoveSelected();
    EXPECT_FALSE(panel.comboVisible());
    EXPECT_FALSE(store.hasValue(QStringLiteral("NewTag2")))
        << "the other tag's typed value goes with the combo";
    // With NewTag removed, row 0 is now NewTag2, the tag the combo was showing.
    EXPECT_TRUE(panel.items()[0].value.isEmpty());
}

// The text holds the name Region, not the key REGION, and the argument picks the delimiters:
// percent signs for 0, asterisks for 1. Without a tag the text is empty.
TEST_F(TagsPanelTest, TagsMenuTextUsesTheNameAsTyped) {
    EXPECT_TRUE(panel.TagMenuText(0).isEmpty());
    panel.AddTag();
    panel.Rename(0, QStringLiteral("Region"));
    EXPECT_EQ(panel.TagMenuText(0), QStringLiteral("<%?Region%>"));
    EXPECT_EQ(panel.TagMenuText(1), QStringLiteral("<*?Region*>"));
}

}  // namespace
