/*
 * Checks that completion sees the program's word lists as they stand now, however they were
 * changed. The adapter refers to the fixture's Vocabularies, so a test edits the lists directly
 * and then asks for the words or for a revision number. The revision is what lets a
 * CompletionIndexes keep a built index: it is expected to move when a list changes and to stay put
 * when lists are read.
 */
#include "editor/VocabularyCompletionWords.h"
#include "editor/CompletionIndex.h"
#include "schema/Vocabularies.h"

#include <gtest/gtest.h>

namespace {

class VocabularyWordsTest : public ::testing::Test {
protected:
    // The revision of "_Fields" changed since the last call.
    bool fieldsChanged() {
        const quint64 now = words.revision(QStringLiteral("_Fields"));
        const bool changed = now != last;
        last = now;
        return changed;
    }

    Vocabularies vocab;
    VocabularyCompletionWords words{vocab};
    // Starts at 0 so that the first call of fieldsChanged reports a change, which needs a first
    // revision other than 0.
    quint64 last = 0;
};

TEST_F(VocabularyWordsTest, ReadsTheListsOfEachListNameInOrder) {
    vocab.fields().add(QStringLiteral("1"));
    // The lists are filled in the reverse order of their adding, so the expected a before b can't
    // come from the order of filling.
    vocab.fields().add(QStringLiteral("2"));
    *vocab.fields().find(QStringLiteral("2")) = QStringList{QStringLiteral("b")};
    *vocab.fields().find(QStringLiteral("1")) = QStringList{QStringLiteral("a")};
    vocab.global() = QStringList{QStringLiteral("COALESCE")};
    EXPECT_EQ(words.wordLists(QStringLiteral("_Fields")),
              (QList<QStringList>{{QStringLiteral("a")}, {QStringLiteral("b")}}));
    EXPECT_EQ(words.wordLists(QStringLiteral("_Custom")),
              QList<QStringList>{{QStringLiteral("COALESCE")}});
    EXPECT_TRUE(words.wordLists(QStringLiteral("_Tables")).isEmpty());
    EXPECT_TRUE(words.wordLists(QStringLiteral("_Nothing")).isEmpty());
}

TEST_F(VocabularyWordsTest, EveryWayOfChangingAListIsSeen) {
    EXPECT_TRUE(fieldsChanged()) << "the first look";
    EXPECT_FALSE(fieldsChanged());
    vocab.fields().add(QStringLiteral("1"));
    EXPECT_TRUE(fieldsChanged()) << "a list added";
    // Points at the stored list itself, so the edits below go past Vocabularies. It isn't used
    // once the list is removed.
    WordList* list = vocab.fields().find(QStringLiteral("1"));
    list->append(QStringLiteral("OrderID"));
    EXPECT_TRUE(fieldsChanged()) << "a word appended";
    EXPECT_FALSE(fieldsChanged());
    // Were reading to move the revision, an index would be rebuilt for words that are the same.
    words.wordLists(QStringLiteral("_Fields"));
    EXPECT_FALSE(fieldsChanged()) << "reading changes nothing";

    // A reload of the same number of names into the same list.
    list->clear();
    // One word before and one after: a revision drawn from the number of words would miss this.
    list->append(QStringLiteral("OrderNo"));
    EXPECT_TRUE(fieldsChanged()) << "refilled in place";
    EXPECT_EQ(words.wordLists(QStringLiteral("_Fields")),
              QList<QStringList>{{QStringLiteral("OrderNo")}});
    (*list)[0] = QStringLiteral("OrderKey");
    EXPECT_TRUE(fieldsChanged()) << "a word replaced";

    vocab.fields().remove(QStringLiteral("1"));
    EXPECT_TRUE(fieldsChanged()) << "a list removed";
    EXPECT_TRUE(words.wordLists(QStringLiteral("_Fields")).isEmpty());
}

TEST_F(VocabularyWordsTest, ReplacingTheCustomWordsIsSeenByTheIndexes) {
    CompletionIndexes indexes;
    vocab.replaceGlobal({QStringLiteral("alpha")});
    auto index = indexes.index(words, QStringLiteral("_Custom"), CompletionMode::Abbreviation);
    EXPECT_EQ(index->size(), 1);
    // With the words unchanged, the very same index object comes back.
    EXPECT_EQ(indexes.index(words, QStringLiteral("_Custom"), CompletionMode::Abbreviation), index);
    vocab.replaceGlobal({QStringLiteral("alpha"), QStringLiteral("beta")});
    index = indexes.index(words, QStringLiteral("_Custom"), CompletionMode::Abbreviation);
    EXPECT_EQ(index->size(), 2);
    vocab.reset();
    EXPECT_EQ(indexes.index(words, QStringLiteral("_Custom"), CompletionMode::Abbreviation)->size(),
              0);
    // One build each for one word, two words and none; the repeated request adds no fourth.
    EXPECT_EQ(indexes.builds(), 3);
}

}  // namespace
