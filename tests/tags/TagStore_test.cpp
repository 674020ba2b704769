/*
 * Pins down the rules of the store that holds user-defined tags and their remembered values. Names
 * are matched through an upper-case key, a tag may exist without a value, and the value given last
 * is the current one. Operations on an unknown name, or on one already taken, must raise a message
 * and leave the store as it was. Most tests use a store of their own; the last one works on the
 * program-wide store.
 */
#include "tags/TagStore.h"
#include "RaisedMessage.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The key is kept in upper case, while the message repeats the name as the caller spelled it.
TEST(TagStore, NamesIgnoreLetterCase) {
    TagStore store;
    store.add(QStringLiteral("Customer"));
    EXPECT_TRUE(store.contains(QStringLiteral("customer")));
    EXPECT_TRUE(store.contains(QStringLiteral("CUSTOMER")));
    EXPECT_EQ(store.keys(), QStringList{QStringLiteral("CUSTOMER")});
    EXPECT_EQ(raisedMessage([&] { store.add(QStringLiteral("cuSTomer")); }),
              QStringLiteral("A tag named 'cuSTomer' already exists."));
    EXPECT_EQ(store.count(), 1);
}

TEST(TagStore, NewTagHasNoValueUntilOneIsGiven) {
    TagStore store;
    store.add(QStringLiteral("Ids"));
    // A null pointer means an unknown tag, an empty optional a known tag without a value. The
    // assertion stops the test before the next line dereferences the pointer.
    ASSERT_NE(store.find(QStringLiteral("ids")), nullptr);
    EXPECT_FALSE(store.find(QStringLiteral("ids"))->has_value());
    EXPECT_FALSE(store.hasValue(QStringLiteral("Ids")));
    store.giveValue(QStringLiteral("ids"), QString());
    EXPECT_FALSE(store.hasValue(QStringLiteral("Ids"))) << "an empty text gives no value";
    store.giveValue(QStringLiteral("ids"), QStringLiteral("1, 2, 3"));
    EXPECT_TRUE(store.hasValue(QStringLiteral("Ids")));
    EXPECT_EQ(store.currentValue(QStringLiteral("IDS")), QStringLiteral("1, 2, 3"));
    store.giveValue(QStringLiteral("ids"), QString());
    EXPECT_EQ(store.currentValue(QStringLiteral("IDS")), QStringLiteral("1, 2, 3"))
        << "a value is never cleared back to none";
}

// Giving a known value again moves it to the end instead of adding it twice: a, b, a leaves b, a.
// Values, unlike names, are compared with letter case, so A is then added as a third.
TEST(TagStore, RemembersDistinctValuesWithTheLastCurrent) {
    TagStore store;
    store.add(QStringLiteral("T"));
    for (const char* v : {"a", "b", "a", "A"})
        store.giveValue(QStringLiteral("t"), QString::fromLatin1(v));
    EXPECT_EQ(store.values(QStringLiteral("T")),
              (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("A")}));
    EXPECT_EQ(store.currentValue(QStringLiteral("T")), QStringLiteral("A"));
}

TEST(TagStore, RenameMovesTheValues) {
    TagStore store;
    store.add(QStringLiteral("NewTag"));
    store.add(QStringLiteral("Other"));
    store.giveValue(QStringLiteral("NewTag"), QStringLiteral("7"));
    store.rename(QStringLiteral("NewTag"), QStringLiteral("Region"));
    EXPECT_FALSE(store.contains(QStringLiteral("NewTag")));
    EXPECT_EQ(store.currentValue(QStringLiteral("region")), QStringLiteral("7"));
    EXPECT_EQ(store.keys(), (QStringList{QStringLiteral("REGION"), QStringLiteral("OTHER")}))
        << "a renamed tag keeps its place";

    // Old and new name share the key REGION here, so the check for a taken name must not count the
    // tag itself.
    store.rename(QStringLiteral("Region"), QStringLiteral("region"));
    EXPECT_EQ(store.currentValue(QStringLiteral("REGION")), QStringLiteral("7"))
        << "a change of letter case keeps the key";

    // A refused rename must change neither tag, as the next two checks confirm.
    EXPECT_EQ(
        raisedMessage([&] { store.rename(QStringLiteral("Other"), QStringLiteral("REGION")); }),
        QStringLiteral("A tag named 'REGION' already exists."));
    EXPECT_TRUE(store.contains(QStringLiteral("Other")));
    EXPECT_EQ(store.currentValue(QStringLiteral("Region")), QStringLiteral("7"));

    EXPECT_EQ(raisedMessage([&] { store.rename(QStringLiteral("Nope"), QStringLiteral("X")); }),
              QStringLiteral("Undefined tag: 'Nope'"));
}

TEST(TagStore, RemoveForgetsTheTag) {
    TagStore store;
    store.add(QStringLiteral("A"));
    store.add(QStringLiteral("B"));
    store.remove(QStringLiteral("a"));
    EXPECT_EQ(store.keys(), QStringList{QStringLiteral("B")});
    EXPECT_EQ(store.find(QStringLiteral("A")), nullptr);
    EXPECT_EQ(raisedMessage([&] { store.remove(QStringLiteral("a")); }),
              QStringLiteral("Undefined tag: 'a'"));
    EXPECT_EQ(raisedMessage([&] { store.giveValue(QStringLiteral("a"), QStringLiteral("1")); }),
              QStringLiteral("Undefined tag: 'a'"));
}

// The store is emptied in place. Its address must stay the same, because a replaced object would
// leave dangling pointers with those who hold it.
TEST(TagStore, CreateTagStoreStartsEmpty) {
    tagStore().add(QStringLiteral("Left"));
    const TagStore* before = &tagStore();
    CreateTagStore();
    EXPECT_TRUE(tagStore().isEmpty());
    EXPECT_EQ(&tagStore(), before) << "those holding the store keep it";
}

}  // namespace
