/*
 * Runs texts with embedded tags through SubstituteTags and checks the resulting text, the kinds
 * reported, or the message raised. One parameterized test serves three tables: field values,
 * stored and clipboard values, and the scanning rules. It builds fake records, a sample store and
 * a context for each case, so cases share no state. The single tests after it cover what a table
 * cannot show: counts of value sets, yielding and cancelling, confirming a typed value before it
 * is read, and the fallback to the program's own store and clipboard reader.
 */
#include "tags/TagSubstitution.h"
#include "FakeTagRecords.h"
#include "RaisedMessage.h"
#include "app/AppError.h"
#include "tags/TagHooks.h"
#include "tags/TagStore.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// Which part of the shown records a case changes.
enum class Grid { Normal, Hidden, Empty, NewRecordRow };

// One text to substitute and the state around it. In the tags, angle brackets ask for one value
// and braces for a set in parentheses; a percent sign writes the value bare and an asterisk quotes
// it. Then = names a field, ? a stored tag, and ^ stands for the clipboard and takes no name. The
// defaults describe a plain grid, so a row spells out just what differs.
struct SubstitutionCase {
    const char* label;
    const char* sql;
    const char* expected;  // the substituted text, or the message when raises
    bool raises = false;
    TagKind kinds = 0;  // the kinds added, when the text is substituted
    // Index of the grid's current row, counted from 0: 3 picks the record with ID 9.
    int current = 0;
    // Row indexes in the order they were selected, which is also the order of the values in a set.
    // An empty list makes a set take all records.
    std::vector<TagBookmark> selection = {};
    Grid grid = Grid::Normal;
    const char* clipboard = "7";
};

std::ostream& operator<<(std::ostream& os, const SubstitutionCase& c) {
    return os << c.label;
}

// Four records; the grid's current record is the first unless a case says.
FakeTagRecords sampleRecords() {
    FakeTagRecords records;
    records.fields = {QStringLiteral("ID"),   QStringLiteral("Name"), QStringLiteral("Code"),
                      QStringLiteral("Flag"), QStringLiteral("Note"), QStringLiteral("Blank")};
    // The rows carry the awkward values the cases need: apostrophes in two names, a name that
    // itself looks like a tag, a null Note in the second row, and empty texts in Blank. The IDs
    // are out of numeric order, so a result that had been sorted would show.
    records.rows = {
        {42, QStringLiteral("O'Brien"), QStringLiteral("A"), true, QStringLiteral("a"),
         QStringLiteral("")},
        {1, QStringLiteral("Ann"), QStringLiteral("B"), false, QVariant(), QStringLiteral("")},
        {5, QStringLiteral("<%=ID%>"), QStringLiteral("C"), true, QStringLiteral("c"),
         QStringLiteral("")},
        {9, QStringLiteral("it's"), QStringLiteral("D"), false, QStringLiteral("d"),
         QStringLiteral("")},
    };
    return records;
}

// Customer has two values, of which C1 is current. Empty is defined but has no value, which must
// give another message than an undefined tag. Nested holds a tag and a lone apostrophe, to show
// that inserted text is neither substituted again nor read as the start of a literal.
TagStore sampleStore() {
    TagStore store;
    store.add(QStringLiteral("Customer"));
    store.giveValue(QStringLiteral("Customer"), QStringLiteral("C0"));
    store.giveValue(QStringLiteral("Customer"), QStringLiteral("C1"));
    store.add(QStringLiteral("Ids"));
    store.giveValue(QStringLiteral("Ids"), QStringLiteral("1, 2, 3"));
    store.add(QStringLiteral("Empty"));
    store.add(QStringLiteral("Nested"));
    store.giveValue(QStringLiteral("Nested"), QStringLiteral("<%=ID%> 'x"));
    store.add(QStringLiteral("Quote"));
    store.giveValue(QStringLiteral("Quote"), QStringLiteral("O'Neil"));
    return store;
}

class SubstitutionTest : public ::testing::TestWithParam<SubstitutionCase> {};

TEST_P(SubstitutionTest, GivesTheTextOrTheMessage) {
    const SubstitutionCase& c = GetParam();
    FakeTagRecords records = sampleRecords();
    records.current = c.current;
    records.selection = QList<TagBookmark>(c.selection.begin(), c.selection.end());
    records.shown = c.grid != Grid::Hidden;
    records.newRecordRow = c.grid == Grid::NewRecordRow;
    // Just the rows go; the field names stay, so a case can tell an unknown field from a lack of
    // records.
    if (c.grid == Grid::Empty)
        records.rows.clear();
    const TagStore store = sampleStore();

    TagContext context;
    context.records = &records;
    context.store = &store;
    // Captures by reference, which holds because the case outlives the context.
    context.clipboardText = [&] { return QString::fromUtf8(c.clipboard); };

    TagKind kinds = 0;
    // Both outcomes are checked against the same expected field. Arriving on the wrong side, a
    // result where a message was due or the reverse, fails through the raises flag and shows what
    // came instead.
    try {
        const QString text = SubstituteTags(QString::fromUtf8(c.sql), kinds, context);
        EXPECT_FALSE(c.raises) << "substituted to " << text.toStdString();
        EXPECT_EQ(text.toStdString(), c.expected);
        EXPECT_EQ(kinds, c.kinds);
    } catch (const AppError& e) {
        EXPECT_TRUE(c.raises) << "raised " << e.description().toStdString();
        EXPECT_EQ(e.description().toStdString(), c.expected);
        EXPECT_EQ(e.number(), kAppErrorNumber);
        EXPECT_EQ(e.source(), QStringLiteral("Dorvex"));
    }
    // Placed after the try block so that it runs for failed substitutions too: an exception must
    // not leave a clone of the records open.
    EXPECT_EQ(records.clonesOpen, 0) << "every clone is released";
}

// Gives the bare true in the table rows below a readable name.
constexpr bool kRaises = true;

// A set follows the selection, not the record order: rows 3, 1, 2 give 9, 1, 5, and a row listed
// twice appears twice. In FieldValueNotRescanned the current row is 2, whose name reads like an ID
// tag; it is copied as it stands, and the real tag after it gives 5. The last rows fix the order
// of checks: an unknown field is reported even when there are no records. The new-record row
// blocks a single value but not a set.
INSTANTIATE_TEST_SUITE_P(
    FieldTags, SubstitutionTest,
    ::testing::Values(
        SubstitutionCase{"CurrentValue", "WHERE id = <%=ID%>", "WHERE id = 42", false, 1},
        SubstitutionCase{"FieldNameIgnoresCase", "WHERE id = <%=id%>", "WHERE id = 42", false, 1},
        SubstitutionCase{"CurrentIsTheGridsRow", "WHERE id = <%=ID%>", "WHERE id = 9", false, 1, 3},
        SubstitutionCase{"QuotedValue", "WHERE name = <*=Name*>", "WHERE name = 'O''Brien'", false,
                         1},
        SubstitutionCase{"SetOfSelectedInSelectionOrder",
                         "WHERE id IN {%=ID%}",
                         "WHERE id IN (1, 5, 9)",
                         false,
                         1,
                         0,
                         {1, 2, 3}},
        SubstitutionCase{
            "SelectionOrderNotRecordOrder", "IN {%=ID%}", "IN (9, 1, 5)", false, 1, 0, {3, 1, 2}},
        SubstitutionCase{"SetOfAllWhenNoneSelected", "WHERE id IN {%=ID%}",
                         "WHERE id IN (42, 1, 5, 9)", false, 1},
        SubstitutionCase{"SetKeepsDuplicates", "{%=ID%}", "(5, 5, 42)", false, 1, 0, {2, 2, 0}},
        SubstitutionCase{"QuotedSet", "{*=Code*}", "('A', 'B')", false, 1, 0, {0, 1}},
        SubstitutionCase{"NullPlain", "<%=Note%>", "NULL", false, 1, 1},
        SubstitutionCase{"NullNeverQuoted", "<*=Note*>", "NULL", false, 1, 1},
        SubstitutionCase{"NullInsideASet", "{*=Note*}", "('a', NULL, 'c', 'd')", false, 1},
        SubstitutionCase{"EmptyTextsInASet", "{%=Blank%}", "(, , )", false, 1, 0, {1, 2, 3}},
        SubstitutionCase{"BooleanTrue", "<%=Flag%>", "1", false, 1},
        SubstitutionCase{"BooleanFalseQuoted", "<*=Flag*>", "'0'", false, 1, 1},
        SubstitutionCase{"BooleanSet", "{%=Flag%}", "(1, 0, 1, 0)", false, 1},
        SubstitutionCase{"FieldValueNotRescanned", "SELECT <%=Name%>, <%=ID%>", "SELECT <%=ID%>, 5",
                         false, 1, 2},
        SubstitutionCase{"QuoteInValueDoesNotOpenALiteral", "<%=Name%> <%=ID%>", "O'Brien 42",
                         false, 1},
        SubstitutionCase{"SetWithNewRecordRowShown",
                         "{%=ID%}",
                         "(42, 1, 5, 9)",
                         false,
                         1,
                         0,
                         {},
                         Grid::NewRecordRow},
        SubstitutionCase{
            "RecordsHidden", "<%=ID%>", "No records available.", kRaises, 0, 0, {}, Grid::Hidden},
        SubstitutionCase{"UnknownField", "<%=Missing%>", "Field 'Missing' not available.", kRaises},
        SubstitutionCase{"EmptyFieldName", "<%=%>", "Field '' not available.", kRaises},
        SubstitutionCase{
            "NoRecords", "<%=ID%>", "No data available.", kRaises, 0, 0, {}, Grid::Empty},
        SubstitutionCase{
            "NoRecordsForASet", "{%=ID%}", "No data available.", kRaises, 0, 0, {}, Grid::Empty},
        SubstitutionCase{"FieldCheckedBeforeCount",
                         "<%=Missing%>",
                         "Field 'Missing' not available.",
                         kRaises,
                         0,
                         0,
                         {},
                         Grid::Empty},
        SubstitutionCase{"NewRecordRow",
                         "<%=ID%>",
                         "Select an existing record.",
                         kRaises,
                         0,
                         0,
                         {},
                         Grid::NewRecordRow}));

// A stored value counts as one text, so a quoted set of 1, 2, 3 is a single literal in
// parentheses, not three. Messages repeat the name as typed in the text, while the lookup ignores
// letter case. The kinds are bits: 1 for a field, 2 for a stored tag and 4 for the clipboard, so a
// text with all three reports 7.
INSTANTIATE_TEST_SUITE_P(
    StoredAndClipboardTags, SubstitutionTest,
    ::testing::Values(
        SubstitutionCase{"StoredNameIgnoresCase", "= <%?customer%>", "= C1", false, 2},
        SubstitutionCase{"StoredQuoted", "<*?Quote*>", "'O''Neil'", false, 2},
        SubstitutionCase{"StoredSetAddsParentheses", "IN {%?Ids%}", "IN (1, 2, 3)", false, 2},
        SubstitutionCase{"StoredSetQuotedWhole", "IN {*?Ids*}", "IN ('1, 2, 3')", false, 2},
        SubstitutionCase{"StoredValueNotRescanned", "SELECT <%?Nested%>, <%?Ids%>",
                         "SELECT <%=ID%> 'x, 1, 2, 3", false, 2},
        SubstitutionCase{
            "StoredNeedsNoRecords", "<%?Ids%>", "1, 2, 3", false, 2, 0, {}, Grid::Hidden},
        SubstitutionCase{"UndefinedTag", "<%?Nope%>", "Undefined tag: 'Nope'", kRaises},
        SubstitutionCase{"NoValueYet", "<%?empty%>", "No value given for tag: 'empty'", kRaises},
        SubstitutionCase{"Clipboard", "<%^%>", "7", false, 4},
        SubstitutionCase{"ClipboardQuotedSet", "{*^*}", "('7')", false, 4},
        SubstitutionCase{"ClipboardSet", "{%^%}", "(7)", false, 4},
        SubstitutionCase{
            "ClipboardQuoted", "<*^*>", "'it''s'", false, 4, 0, {}, Grid::Normal, "it's"},
        SubstitutionCase{"ClipboardNotRescanned",
                         "<%^%><%^%>",
                         "<%^%><%^%>",
                         false,
                         4,
                         0,
                         {},
                         Grid::Normal,
                         "<%^%>"},
        SubstitutionCase{"ClipboardWithName", "<%^X%>", "Unsupported tag: 'X'", kRaises},
        SubstitutionCase{"ClipboardEmpty",
                         "<%^%>",
                         "The clipboard is empty.",
                         kRaises,
                         0,
                         0,
                         {},
                         Grid::Normal,
                         ""},
        SubstitutionCase{"KindsOfFieldAndStored", "<%=ID%> <%?Ids%>", "42 1, 2, 3", false, 3},
        SubstitutionCase{"KindsOfAllThree", "<%^%>{%?Ids%}<*=Code*>", "7(1, 2, 3)'A'", false, 7}));

// Text in single quotes is skipped, and a quote left open ends the scan without an error, even
// before a tag that would fail. Double quotes do not protect a tag. An opening pair counts when at
// least one character follows it: a text ending in the bare pair is left alone, but with = added
// it raises for the missing close. The close must match the opening, so the wrong pair becomes
// part of the name, as in ID%}. Tags are handled from left to right, and the first failure decides
// the message.
INSTANTIATE_TEST_SUITE_P(
    Scanning, SubstitutionTest,
    ::testing::Values(
        SubstitutionCase{"TagInLiteralUntouched", "SELECT '<%=ID%>'", "SELECT '<%=ID%>'"},
        SubstitutionCase{"TagAfterDoubledQuote", "SELECT 'it''s', <%=ID%>", "SELECT 'it''s', 42",
                         false, 1},
        SubstitutionCase{"UnterminatedQuoteStopsTheScan", "SELECT 'abc <%=Missing%>",
                         "SELECT 'abc <%=Missing%>"},
        SubstitutionCase{"TagsBeforeUnterminatedQuote", "<%=ID%> = 'x <%=ID%>", "42 = 'x <%=ID%>",
                         false, 1},
        SubstitutionCase{"LessThan", "WHERE a < b", "WHERE a < b"},
        SubstitutionCase{"NotEqual", "WHERE a<>b", "WHERE a<>b"},
        SubstitutionCase{"BraceWithoutMark", "SELECT {fn NOW()}", "SELECT {fn NOW()}"},
        SubstitutionCase{"DoubleQuotesAreOrdinaryText", "SELECT \"<%=ID%>\"", "SELECT \"42\"",
                         false, 1},
        SubstitutionCase{"TagInTheLastTwoCharacters", "SELECT 1 <%", "SELECT 1 <%"},
        SubstitutionCase{"SetInTheLastTwoCharacters", "{*", "{*"},
        SubstitutionCase{"TagIsTheWholeText", "<%=ID%>", "42", false, 1},
        SubstitutionCase{"EmptyText", "", ""},
        SubstitutionCase{"FirstClosingPairEndsTheTag", "<%?Ids%>x%>", "1, 2, 3x%>", false, 2},
        SubstitutionCase{"OtherClosingIgnored", "<%=ID%}%>", "Field 'ID%}' not available.",
                         kRaises},
        SubstitutionCase{"UnknownType", "WHERE a <%b", "Unknown tag type: 'b'", kRaises},
        SubstitutionCase{"TagOpenedAtTheEnd", "x <%=", "Missing '%>'", kRaises},
        SubstitutionCase{"MissingClose", "WHERE id = <%=ID", "Missing '%>'", kRaises},
        SubstitutionCase{"MissingSetClose", "{*=ID*>", "Missing '*}'", kRaises},
        SubstitutionCase{"FirstFailingTagDecides", "<%=Missing%> <%?Nope%>",
                         "Field 'Missing' not available.", kRaises},
        SubstitutionCase{"FailureAfterGoodTags", "<%=ID%> <*?Nope*>", "Undefined tag: 'Nope'",
                         kRaises}));

// The caller's variable is added to, not overwritten: the clipboard bit set beforehand survives
// although the text holds just a stored tag. This lets one variable gather the kinds of several
// texts.
TEST(TagSubstitution, KindsAreAddedToTheCallersBits) {
    const TagStore store = sampleStore();
    TagContext context;
    context.store = &store;
    TagKind kinds = TagKindClipboard;
    EXPECT_EQ(SubstituteTags(QStringLiteral("<%?Ids%>"), kinds, context),
              QStringLiteral("1, 2, 3"));
    EXPECT_EQ(kinds, TagKindClipboard | TagKindStored);
}

// A context without a record source gives the same message as a hidden grid, rather than a crash
// on a null pointer.
TEST(TagSubstitution, NoRecordSourceMeansNoRecordsShown) {
    TagKind kinds = 0;
    EXPECT_EQ(
        raisedMessage([&] { SubstituteTags(QStringLiteral("<%=ID%>"), kinds, TagContext()); }),
        QStringLiteral("No records available."));
}

TEST(TagSubstitution, CountsTheRecordsItsFieldValueSetsTook) {
    FakeTagRecords records = sampleRecords();
    const TagStore store = sampleStore();
    TagContext context;
    context.records = &records;
    context.store = &store;
    TagKind kinds = 0;
    struct Case {
        const char* sql;
        std::vector<TagBookmark> selection;
        int sets;
        qint64 records;
        bool selected;
        const char* note;
    };
    // In the first case two sets run over the same three selected rows: sets is 2, but records
    // stays 3 and is not summed to 6. In the last one rows are selected, yet no field set uses
    // them, so the counts stay at zero and the note is empty.
    const Case cases[] = {
        {"IN {%=ID%} AND Code IN {*=Code*}",
         {2, 0, 3},
         2,
         3,
         true,
         "Value set of 3 selected record(s)"},
        {"IN {%=ID%}", {}, 1, 4, false, "Value set of all 4 record(s)"},
        {"IN {%=ID%}", {1}, 1, 1, true, "Value set of 1 selected record(s)"},
        // One record's value, a stored tag's set and the clipboard take no records.
        {"= <%=ID%> AND x IN {%?Ids%} AND y IN {%^%}", {2, 0}, 0, 0, false, ""},
    };
    context.clipboardText = [] { return QStringLiteral("7"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        records.selection = QList<TagBookmark>(c.selection.begin(), c.selection.end());
        // Made anew for each case so that counts do not carry over. The context holds just a
        // pointer to it, which therefore has to be set again on each pass.
        TagValueSets sets;
        context.valueSets = &sets;
        SubstituteTags(QString::fromLatin1(c.sql), kinds, context);
        EXPECT_EQ(sets.sets, c.sets);
        EXPECT_EQ(sets.records, c.records);
        EXPECT_EQ(sets.selected, c.selected);
        EXPECT_EQ(ValueSetNote(sets), QString::fromLatin1(c.note));
    }
}

// Counts the yields and answers Cancel at the given call (0: never).
struct YieldProbe {
    int calls = 0;
    int cancelAt = 0;
    // The callback points back to this probe, so the probe must outlive the context and stay where
    // it is.
    std::function<bool()> callback() {
        // Counts first and compares afterwards: with cancelAt 3, calls 1 and 2 answer true and
        // call 3 answers false. With 0 no call matches, since the count is already 1 at the first.
        return [this] { return ++calls != cancelAt; };
    }
};

TEST(TagSubstitution, YieldsOncePerTagAndOncePerRecordOfASet) {
    FakeTagRecords records = sampleRecords();
    const TagStore store = sampleStore();
    YieldProbe probe;
    TagContext context;
    context.records = &records;
    context.store = &store;
    context.yield = probe.callback();
    TagKind kinds = 0;

    SubstituteTags(QStringLiteral("<%=ID%> {%=ID%} <%?Ids%> 'x <%=ID%>"), kinds, context);
    // One yield for the single field, one for the set plus one for each of its four records, and
    // one for the stored tag: 7 in all. The tag after the open quote is not reached and adds none.
    EXPECT_EQ(probe.calls, 1 + (1 + 4) + 1);

    probe.calls = 0;
    records.selection = {3, 0};
    SubstituteTags(QStringLiteral("{*=Code*}"), kinds, context);
    EXPECT_EQ(probe.calls, 1 + 2);
    // The clone counter runs over both calls: one for each set, none for the single field value.
    EXPECT_EQ(records.clonesMade, 2);
}

// Each record yields before it is read, so cancelling at the third yield leaves exactly one value
// read: yield 1 is the tag, yield 2 the first record, yield 3 the second. The kinds also stay 0,
// as the tag was not completed.
TEST(TagSubstitution, CancelDuringASetStopsAtTheNextRecord) {
    FakeTagRecords records = sampleRecords();
    YieldProbe probe;
    probe.cancelAt = 3;  // the tag, the first record, then Cancel
    TagContext context;
    context.records = &records;
    context.yield = probe.callback();
    TagKind kinds = 0;
    EXPECT_EQ(raisedMessage([&] { SubstituteTags(QStringLiteral("IN {%=ID%}"), kinds, context); }),
              QStringLiteral("Cancelled."));
    EXPECT_EQ(probe.calls, 3);
    EXPECT_EQ(records.valuesRead, 1);
    EXPECT_EQ(records.clonesMade, 1);
    EXPECT_EQ(records.clonesOpen, 0) << "the clone is released after a cancel";
    EXPECT_EQ(kinds, 0);
}

// The yield comes before the typed value is confirmed, so a cancelled substitution does not commit
// anything the user is still typing.
TEST(TagSubstitution, CancelAtATagReadsNothing) {
    TagStore store = sampleStore();
    int syncs = 0;
    TagContext context;
    context.store = &store;
    context.yield = [] { return false; };
    context.confirmTagValue = [&](const QString&) { ++syncs; };
    TagKind kinds = 0;
    EXPECT_EQ(raisedMessage([&] { SubstituteTags(QStringLiteral("<%?Ids%>"), kinds, context); }),
              QStringLiteral("Cancelled."));
    EXPECT_EQ(syncs, 0);
}

// A missing close and an unknown type are found while the tag is parsed, before the first yield
// gives the caller a chance to act.
TEST(TagSubstitution, SyntaxErrorsComeBeforeTheYield) {
    YieldProbe probe;
    TagContext context;
    context.yield = probe.callback();
    TagKind kinds = 0;
    EXPECT_THROW(SubstituteTags(QStringLiteral("<%=ID"), kinds, context), AppError);
    EXPECT_THROW(SubstituteTags(QStringLiteral("<%!ID%>"), kinds, context), AppError);
    EXPECT_EQ(probe.calls, 0);
}

TEST(TagSubstitution, ConfirmsATypedValueBeforeReadingIt) {
    TagStore store = sampleStore();
    QStringList synced;
    TagContext context;
    context.store = &store;
    // The sidebar commits the value typed for Empty but not yet confirmed.
    context.confirmTagValue = [&](const QString& key) {
        // The callback receives the upper-case key, not the spelling in the text, hence the
        // comparison with EMPTY below.
        synced << key;
        if (key == QStringLiteral("EMPTY"))
            store.giveValue(key, QStringLiteral("typed"));
    };
    TagKind kinds = 0;
    // The value given inside the callback must already show in the result, so the store has to be
    // read after confirming. Customer is confirmed too but left unchanged, and keeps C1.
    EXPECT_EQ(SubstituteTags(QStringLiteral("<%?empty%>, <*?Customer*>"), kinds, context),
              QStringLiteral("typed, 'C1'"));
    EXPECT_EQ(synced, (QStringList{QStringLiteral("EMPTY"), QStringLiteral("CUSTOMER")}));
    EXPECT_EQ(store.currentValue(QStringLiteral("Empty")), QStringLiteral("typed"));

    // Cleared so that the next check sees just the call for the undefined tag.
    synced.clear();
    EXPECT_THROW(SubstituteTags(QStringLiteral("<%?Nope%>"), kinds, context), AppError);
    EXPECT_TRUE(synced.isEmpty()) << "an undefined tag is not confirmed";
}

TEST(TagSubstitution, UsesTheRegisteredClipboardReaderAndTheProgramStore) {
    // The program's store is shared with other tests, so it is emptied first; a Region left over
    // from elsewhere would make the add raise.
    CreateTagStore();
    tagStore().add(QStringLiteral("Region"));
    QStringList synced;
    TagContext context;
    context.confirmTagValue = [&](const QString& key) {
        synced << key;
        tagStore().giveValue(key, QStringLiteral("North"));
    };
    // The context names neither a store nor a clipboard function, so the substitution has to fall
    // back on this reader and on tagStore().
    setClipboardTextReader([] { return QStringLiteral("clip"); });
    TagKind kinds = 0;
    const QString text = SubstituteTags(QStringLiteral("<*?region*> <%^%>"), kinds, context);
    // The reader and the store are reset before the checks, so that later tests do not inherit
    // them. The last check relies on this as well: with no reader registered, ClipboardText gives
    // an empty text.
    setClipboardTextReader({});
    CreateTagStore();

    EXPECT_EQ(text, QStringLiteral("'North' clip"));
    EXPECT_EQ(synced, QStringList{QStringLiteral("REGION")});
    EXPECT_EQ(ClipboardText(), QString()) << "no reader: an empty clipboard";
}

}  // namespace
