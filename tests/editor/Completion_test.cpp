/*
 * Tests word completion from its parts up to whole key sequences. The first tests take acronyms,
 * the typed word, the sorted index and the list model one by one. The fixture then joins a
 * Completion to a text-only editor and a list without a window: complete() looks up the typed word
 * or the selection and either replaces it at once or shows a list, after which keyPress() changes
 * the editor's text and the selected row together. Most expected rows follow from the order of the
 * keys, which compare in capitals, code by code.
 */
#include "editor/Completion.h"
#include "editor/CompletionModel.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>

#include <algorithm>

namespace {

// A plain text with a caret and an anchor, standing for the SQL editor.
class TextEditor : public CompletionEditor {
public:
    // The caret starts at the end with nothing selected. anchor is initialised from caret, which
    // works because caret is declared before it.
    explicit TextEditor(const QString& text) : text(text), caret(text.size()), anchor(caret) {}

    // from may lie after to: the readers below take the smaller end and the absolute distance, so
    // a selection works in both directions.
    void select(qsizetype from, qsizetype to) {
        anchor = from;
        caret = to;
    }

    bool hasSelection() const override { return caret != anchor; }
    QString selectedText() const override {
        return text.mid(std::min(caret, anchor), std::abs(caret - anchor));
    }
    QString lineBeforeCaret() const override {
        // Without a line break before the caret lastIndexOf gives -1, and adding 1 makes the line
        // start at 0.
        const qsizetype lineStart = text.lastIndexOf(QLatin1Char('\n'), caret - 1) + 1;
        return text.mid(lineStart, caret - lineStart);
    }
    // Moves just the anchor and leaves the text alone; a following replaceSelection() then
    // overwrites the characters between anchor and caret. The clamp keeps the anchor inside the
    // text when length exceeds what is there.
    void selectBeforeCaret(qsizetype length) override {
        anchor = std::max<qsizetype>(0, caret - length);
    }
    void replaceSelection(const QString& inserted) override {
        // The start is taken before the text changes, and both ends then move behind the inserted
        // text, so no selection remains. Replacing 2..9 with the 13 characters of "Order Details"
        // leaves the caret at 15.
        const qsizetype from = std::min(caret, anchor);
        text.replace(from, std::abs(caret - anchor), inserted);
        caret = anchor = from + inserted.size();
    }

    QString text;
    qsizetype caret;
    qsizetype anchor;
};

// The list: the model it shows and the selected row.
class ModelChoices : public CompletionChoices {
public:
    void showChoices(std::shared_ptr<const CompletionIndex> index, CompletionIndex::Range range,
                     qsizetype row) override {
        model.setRange(std::move(index), range);
        shown = true;
        selected = row;
        // Hiding does not reset this count, so a test can tell a list that was never shown from
        // one that was shown and closed again.
        ++shows;
    }
    void hideChoices() override {
        shown = false;
        model.clear();
    }
    qsizetype selectedRow() const override { return selected; }
    // Called by the tests as well, where it plays the user moving the selection between two keys.
    void selectRow(qsizetype row) override { selected = row; }

    QStringList entries() const {
        QStringList list;
        for (int r = 0; r < model.rowCount(); ++r)
            list.append(model.entry(r));
        return list;
    }
    // Needs a selected row within the model; the initial -1 is no entry.
    QString selectedEntry() const { return model.entry(int(selected)); }

    CompletionModel model;
    bool shown = false;
    qsizetype selected = -1;
    int shows = 0;
};

// The words are read as UTF-8 because some tests pass umlauts.
QStringList words(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* w : list)
        out.append(QString::fromUtf8(w));
    return out;
}

class CompletionTest : public ::testing::Test {
protected:
    void SetUp() override {
        source.setList(QStringLiteral("_Tables"), QStringLiteral("1"),
                       words({"Orders", "OrderLines", "Customers"}));
        source.setList(QStringLiteral("_Fields"), QStringLiteral("1"),
                       words({"OrderID", "CustomerID", "order_detail_id", "Cust_OrderNo"}));
        // OrderID stands in both "_Fields" lists on purpose, so that merging them has a duplicate
        // to drop.
        source.setList(QStringLiteral("_Fields"), QStringLiteral("2"),
                       words({"OrderID", "Order Details", "Name"}));
    }

    // The result is the number of matches: 0 changes nothing, 1 is inserted at once, and more open
    // the list.
    qsizetype complete(const char* listName, bool shift = false, bool alt = false) {
        return completion.Complete(source, QString::fromLatin1(listName), shift, alt);
    }

    InMemoryCompletionWords source;
    TextEditor editor{QString()};
    ModelChoices choices;
    // Declared last, so the editor and the choices exist before it and outlive it. Tests assign a
    // new TextEditor to editor rather than creating another object, which keeps the one that
    // completion was given.
    Completion completion{editor, choices};
};

TEST(CompletionAcronym, FollowsTheRulesOfEachMode) {
    struct Case {
        const char* word;
        const char* capitals;
        const char* underscores;
        const char* both;
    };
    // The columns are the word, then its acronym by capitals, by underscores and by both.
    // "Cust_OrderNo" gives C, O and N by its capitals, but C and O by the starts of its parts. A
    // space starts a part just as "_" does, hence "OD" for "Order Details" in the underscore
    // column.
    const Case cases[] = {
        {"OrderID", "OID", "O", "OID"},
        {"order_detail_id", "O", "ODI", "ODI"},
        {"Order Details", "OD", "OD", "OD"},
        {"Cust_OrderNo", "CON", "CO", "CON"},
        // Digits and other characters count only first or after "_" or a space.
        {"2nd_Value", "2V", "2V", "2V"},
        {"x_1_y", "X", "X1Y", "X1Y"},
        {"a\tb", "A", "A", "A"},   // a tab is no space
        {"__a", "_", "__A", "__A"},  // "_" after "_" counts too
        {"", "", "", ""},
        // Capitals of any script; the first character in capitals.
        {"größeÄnderung", "GÄ", "G", "GÄ"},
        {"éclair_à", "É", "ÉÀ", "ÉÀ"},
    };
    for (const Case& c : cases) {
        const QString w = QString::fromUtf8(c.word);
        EXPECT_EQ(Acronym(w, true, false), QString::fromUtf8(c.capitals)) << c.word;
        EXPECT_EQ(Acronym(w, false, true), QString::fromUtf8(c.underscores)) << c.word;
        EXPECT_EQ(Acronym(w, true, true), QString::fromUtf8(c.both)) << c.word;
        // With both rules off, the first character in capitals is what remains, and an empty word
        // stays empty.
        EXPECT_EQ(Acronym(w, false, false), w.left(1).toUpper()) << c.word;
    }
}

TEST(CompletionTypedWord, TakesNameCharactersOfAnyScriptLeftOfTheCaret) {
    struct Case {
        const char* before;
        const char* typed;
    };
    // "@", "$", "#", "_" and digits belong to a word, while a space, a point, a parenthesis and
    // "-" end it. The last case holds a letter that takes two QChars, so a scan that judged each
    // QChar alone would cut the word short.
    const Case cases[] = {
        {"SELECT ord", "ord"},
        {"Orders.Cu", "Cu"},
        {"x = @p$1#_", "@p$1#_"},
        {"a ", ""},
        {"", ""},
        {"(Grö", "Grö"},
        {"名前", "名前"},
        {"a-b", "b"},
        {"Größe2", "Größe2"},
        {"x-\xF0\x9D\x90\x80y", "\xF0\x9D\x90\x80y"},  // a letter outside the basic plane
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypedWordBefore(QString::fromUtf8(c.before)), QString::fromUtf8(c.typed))
            << c.before;
    EXPECT_TRUE(IsCompletionNameChar(U'ö'));
    EXPECT_TRUE(IsCompletionNameChar(U'7'));
    EXPECT_FALSE(IsCompletionNameChar(U'.'));
    EXPECT_FALSE(IsCompletionNameChar(U' '));
}

TEST(CompletionIndexTest, SortsByKeyCodeByCodeThenWordWithoutDuplicates) {
    // Eight words leave seven entries: the second "b" is dropped, whereas "B" and "b" share the
    // key B and both stay. "ab" comes before "a_b" because the code of "B" is below that of "_".
    const CompletionIndex index({words({"b", "B", "a_b", "A", "ab", "b", "Ärger", "Z"})},
                                CompletionMode::Abbreviation);
    QStringList entries;
    for (qsizetype i = 0; i < index.size(); ++i)
        entries.append(index.entry(i));
    // "_" sorts after the capitals code by code; capitals of other scripts
    // after the ASCII ones; equal keys by the word.
    EXPECT_EQ(entries, words({"A", "ab", "a_b", "B", "b", "Z", "Ärger"}));
}

TEST(CompletionIndexTest, AcronymEntriesCarryTheirKey) {
    const CompletionIndex index({words({"OrderID", "OrderID", "OnlineId"})},
                                CompletionMode::Capitals);
    ASSERT_EQ(index.size(), 2);
    EXPECT_EQ(index.entry(0), QStringLiteral("OI: OnlineId"));
    EXPECT_EQ(index.entry(1), QStringLiteral("OID: OrderID"));
    // The key OI is shorter than the wanted OID and is no match, so the run starts at row 1 and
    // holds one entry.
    const CompletionIndex::Range r = index.matching(QStringLiteral("OID"));
    EXPECT_EQ(r.first, 1);
    EXPECT_EQ(r.count, 1);
}

TEST(CompletionIndexTest, NarrowingFindsTheFirstKeyNotBelowTheTypedText) {
    const CompletionIndex index({words({"A", "AB", "ABC", "B", "BA", "C"})},
                                CompletionMode::Abbreviation);
    const CompletionIndex::Range all = index.matching(QString());
    ASSERT_EQ(all.count, 6);
    struct Case {
        const char* wanted;
        qsizetype row;
    };
    // Keys shorter than the typed text never qualify; past the end: none.
    const Case cases[] = {{"", 0},  {"A", 0},  {"AB", 1}, {"ABA", 2}, {"AC", 4},
                          {"B", 3}, {"BB", -1}, {"C", 5},  {"CA", -1}, {"D", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(index.narrowed(all, QString::fromLatin1(c.wanted)), c.row) << c.wanted;
    // Within a run of matches only.
    const CompletionIndex::Range b = index.matching(QStringLiteral("B"));
    // Rows count from the start of the run: BA is entry 4 of the index but row 1 of the run B, BA.
    // C exists in the index, yet lies outside the run.
    EXPECT_EQ(index.narrowed(b, QStringLiteral("BA")), 1);
    EXPECT_EQ(index.narrowed(b, QStringLiteral("C")), -1);
}

TEST(CompletionIndexTest, IsBuiltOncePerListAndModeUntilTheListChanges) {
    InMemoryCompletionWords source;
    source.setList(QStringLiteral("_Custom"), QStringLiteral("_Global"), words({"alpha"}));
    CompletionIndexes indexes;
    const auto first =
        indexes.index(source, QStringLiteral("_Custom"), CompletionMode::Abbreviation);
    // The same index must come back, not an equal copy, and the build count must not move.
    EXPECT_EQ(indexes.index(source, QStringLiteral("_Custom"), CompletionMode::Abbreviation),
              first);
    EXPECT_EQ(indexes.builds(), 1);
    indexes.index(source, QStringLiteral("_Custom"), CompletionMode::Capitals);
    EXPECT_EQ(indexes.builds(), 2) << "one index per mode";
    source.setList(QStringLiteral("_Tables"), QStringLiteral("1"), words({"T"}));
    // This also shows that the Capitals index did not push out the Abbreviation one: both are kept
    // side by side.
    indexes.index(source, QStringLiteral("_Custom"), CompletionMode::Abbreviation);
    EXPECT_EQ(indexes.builds(), 2) << "another list name changed";
    source.setList(QStringLiteral("_Custom"), QStringLiteral("_Global"), words({"alpha", "beta"}));
    const auto rebuilt =
        indexes.index(source, QStringLiteral("_Custom"), CompletionMode::Abbreviation);
    EXPECT_EQ(indexes.builds(), 3);
    EXPECT_EQ(rebuilt->size(), 2);
    EXPECT_EQ(first->size(), 1) << "an index in use stays as it was";
    // A removed list gives an index with no entries rather than a null pointer, as the result is
    // dereferenced right away.
    source.removeList(QStringLiteral("_Custom"), QStringLiteral("_Global"));
    EXPECT_EQ(
        indexes.index(source, QStringLiteral("_Custom"), CompletionMode::Abbreviation)->size(), 0);
}

TEST(CompletionModelTest, ShowsARunOfTheIndex) {
    auto index = std::make_shared<const CompletionIndex>(QList<QStringList>{words({"a", "b", "c"})},
                                                         CompletionMode::Abbreviation);
    CompletionModel model;
    // The tester watches the model's signals and aborts on a broken rule, so it must be attached
    // before the first setRange().
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The range is a first entry and a count: row 0 of the model shows entry 1 of the index, "b".
    model.setRange(index, {1, 2});
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("b"));
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("c"));
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(CompletionTest, SeveralMatchesAreOfferedAndNarrowedByTyping) {
    editor = TextEditor(QStringLiteral("SELECT * FROM ord"));
    EXPECT_EQ(complete("_Tables"), 2);
    ASSERT_TRUE(choices.shown);
    EXPECT_EQ(choices.entries(), words({"OrderLines", "Orders"}));
    EXPECT_EQ(choices.selectedEntry(), QStringLiteral("OrderLines"));
    completion.keyPress(QStringLiteral("e"));
    EXPECT_EQ(editor.text, QStringLiteral("SELECT * FROM orde"));
    completion.keyPress(QStringLiteral("r"));
    EXPECT_EQ(choices.selectedEntry(), QStringLiteral("OrderLines"));
    // ORDERL sorts before ORDERS, so this letter moves the selection to the second row; "orde" and
    // "order" still fitted the first. The letters go into the editor as typed, and accepting
    // replaces them with the entry's own spelling.
    completion.keyPress(QStringLiteral("s"));
    EXPECT_EQ(editor.text, QStringLiteral("SELECT * FROM orders"));
    EXPECT_EQ(choices.selectedEntry(), QStringLiteral("Orders"));
    completion.keyPress(QStringLiteral("\r"));
    EXPECT_FALSE(choices.shown);
    EXPECT_FALSE(completion.isChoosing());
    EXPECT_EQ(editor.text, QStringLiteral("SELECT * FROM Orders"));
    EXPECT_EQ(editor.caret, editor.text.size());
}

TEST_F(CompletionTest, OneMatchReplacesTheTypedWordAtOnce) {
    editor = TextEditor(QStringLiteral("FROM cus"));
    EXPECT_EQ(complete("_Tables"), 1);
    EXPECT_FALSE(choices.shown);
    // shown alone could not rule out a list that opened and closed again; the count can.
    EXPECT_EQ(choices.shows, 0);
    EXPECT_EQ(editor.text, QStringLiteral("FROM Customers"));
}

TEST_F(CompletionTest, NoMatchChangesNothing) {
    editor = TextEditor(QStringLiteral("FROM xyz"));
    EXPECT_EQ(complete("_Tables"), 0);
    EXPECT_FALSE(choices.shown);
    EXPECT_EQ(editor.text, QStringLiteral("FROM xyz"));
    // The result false means that the key was not taken.
    EXPECT_FALSE(completion.keyPress(QStringLiteral("a"))) << "no list, no keys";
}

TEST_F(CompletionTest, AnEmptyWordOffersEveryWordOnceAndIgnoresWhatComesBeforeAPoint) {
    editor = TextEditor(QStringLiteral("SELECT "));
    EXPECT_EQ(complete("_Fields"), 6) << "OrderID from both databases once";
    // The lists hold seven words, OrderID twice. In capitals a space sorts before "I" and "I"
    // before "_", which orders the last three; "O" before "_" puts CustomerID ahead of
    // Cust_OrderNo.
    EXPECT_EQ(choices.entries(), words({"CustomerID", "Cust_OrderNo", "Name", "Order Details",
                                        "OrderID", "order_detail_id"}));
    completion.cancel();
    editor = TextEditor(QStringLiteral("Orders.Cu"));
    EXPECT_EQ(complete("_Fields"), 2);
    EXPECT_EQ(editor.text, QStringLiteral("Orders.Cu"));
    EXPECT_EQ(completion.typed(), QStringLiteral("Cu"));
}

TEST_F(CompletionTest, ASelectionIsCompletedWholeAndReplaced) {
    editor = TextEditor(QStringLiteral("x Order D y"));
    // Without the selection the typed word would stop at the space. The caret ends at 15, right
    // after the inserted entry and before " y".
    editor.select(2, 9);  // "Order D"
    EXPECT_EQ(complete("_Fields"), 1);
    EXPECT_EQ(editor.text, QStringLiteral("x Order Details y"));
    EXPECT_EQ(editor.caret, 15);
}

TEST_F(CompletionTest, AcronymModesOfferAcronymEntriesAndInsertTheWord) {
    editor = TextEditor(QStringLiteral("oid"));
    EXPECT_EQ(complete("_Fields", true, false), 1);
    EXPECT_EQ(editor.text, QStringLiteral("OrderID"));

    editor = TextEditor(QStringLiteral("o"));
    // By capitals, order_detail_id has the key O, Order Details OD and OrderID OID, so all three
    // start with the typed letter.
    EXPECT_EQ(complete("_Fields", true, false), 3);
    EXPECT_TRUE(completion.acronymMode());
    EXPECT_EQ(choices.entries(),
              words({"O: order_detail_id", "OD: Order Details", "OID: OrderID"}));
    // The text is now "oi": O is too short and OD sorts before OI, so OID is the first that
    // qualifies. The key guides the choice, but accepting inserts the word behind it.
    completion.keyPress(QStringLiteral("i"));
    EXPECT_EQ(choices.selectedEntry(), QStringLiteral("OID: OrderID"));
    completion.keyPress(QStringLiteral(" "));
    EXPECT_EQ(editor.text, QStringLiteral("OrderID"));

    editor = TextEditor(QStringLiteral("odi"));
    EXPECT_EQ(complete("_Fields", false, true), 1);
    EXPECT_EQ(editor.text, QStringLiteral("order_detail_id"));

    editor = TextEditor(QStringLiteral("co"));
    EXPECT_EQ(complete("_Fields", true, true), 1) << "Cust_OrderNo: CON";
    EXPECT_EQ(editor.text, QStringLiteral("Cust_OrderNo"));
}

TEST_F(CompletionTest, PunctuationAcceptsAndIsTypedAfterTheEntry) {
    for (const char* c : {"(", ",", ".", ")", "="}) {
        // Each pass starts afresh, because the accepted entry closed the list and changed the
        // text.
        editor = TextEditor(QStringLiteral("ord"));
        ASSERT_EQ(complete("_Tables"), 2);
        EXPECT_TRUE(completion.keyPress(QString::fromLatin1(c)));
        EXPECT_EQ(editor.text, QStringLiteral("OrderLines") + QString::fromLatin1(c)) << c;
        EXPECT_FALSE(choices.shown);
    }
}

TEST_F(CompletionTest, ControlCharactersAcceptWithoutThemselves) {
    // The space is treated like the control characters here: it accepts and is swallowed. So is
    // 0x7f, unlike "\b", which shortens the typed word.
    for (const char* c : {"\r", " ", "\x01", "\x7f"}) {
        editor = TextEditor(QStringLiteral("ord"));
        ASSERT_EQ(complete("_Tables"), 2);
        EXPECT_TRUE(completion.keyPress(QString::fromLatin1(c)));
        EXPECT_EQ(editor.text, QStringLiteral("OrderLines")) << int(c[0]);
    }
}

TEST_F(CompletionTest, EscKeepsTheWordTypedSoFar) {
    editor = TextEditor(QStringLiteral("ord"));
    ASSERT_EQ(complete("_Tables"), 2);
    completion.keyPress(QStringLiteral("e"));
    // The "e" was written to the editor when it was typed, so closing the list has nothing to
    // undo.
    EXPECT_TRUE(completion.keyPress(QStringLiteral("\x1b")));
    EXPECT_FALSE(choices.shown);
    EXPECT_EQ(editor.text, QStringLiteral("orde"));
}

TEST_F(CompletionTest, BackspaceShortensTheTypedWordAndMovesTheSelection) {
    source.setList(QStringLiteral("_Tables"), QStringLiteral("2"),
                   words({"Opal", "Ordinal", "OrbitX", "Ordnance"}));
    editor = TextEditor(QStringLiteral("ord"));
    ASSERT_EQ(complete("_Tables"), 4);
    completion.keyPress(QStringLiteral("n"));
    EXPECT_EQ(choices.selectedEntry(), QStringLiteral("Ordnance"));
    // Deleting moves the selection within the list that "ord" opened and does not search again.
    // OrbitX also begins with "or" and would sort first, but it is not among the four entries
    // offered.
    completion.keyPress(QStringLiteral("\b"));
    completion.keyPress(QStringLiteral("\b"));
    EXPECT_EQ(editor.text, QStringLiteral("or"));
    EXPECT_EQ(choices.selectedEntry(), QStringLiteral("OrderLines"))
        << "the first entry whose first two letters are OR or after";

    editor = TextEditor(QString());
    ASSERT_EQ(complete("_Tables"), 7);
    choices.selectRow(2);
    // The key counts as handled even with an empty typed word, and the selected row stays where it
    // was.
    EXPECT_TRUE(completion.keyPress(QStringLiteral("\b")));
    EXPECT_EQ(choices.selected, 2) << "nothing to take away";
    EXPECT_TRUE(choices.shown);
    EXPECT_EQ(editor.text, QString());
}

TEST_F(CompletionTest, ALetterNoEntryContinuesSelectsTheNextOrStays) {
    editor = TextEditor(QStringLiteral("c"));
    source.setList(QStringLiteral("_Tables"), QStringLiteral("2"), words({"Cars", "Cats"}));
    ASSERT_EQ(complete("_Tables"), 3);
    // The offered keys are CARS, CATS and CUSTOMERS. "CB" is past the first two, so the third row
    // is selected although it does not begin with the typed text.
    completion.keyPress(QStringLiteral("b"));
    EXPECT_EQ(choices.selectedEntry(), QStringLiteral("Customers")) << "the first after CB";
    completion.keyPress(QStringLiteral("\b"));
    EXPECT_EQ(choices.selectedEntry(), QStringLiteral("Cars"));
    choices.selectRow(1);
    // The letter reaches the editor even though no row follows; the selection stays on Cats.
    completion.keyPress(QStringLiteral("z"));
    EXPECT_EQ(choices.selected, 1) << "nothing sorts after CZ";
    EXPECT_EQ(editor.text, QStringLiteral("cz"));
}

TEST_F(CompletionTest, NonAsciiLettersNarrowTheList) {
    source.setList(QStringLiteral("_Fields"), QStringLiteral("3"),
                   words({"Größe", "Grün", "Grad"}));
    editor = TextEditor(QStringLiteral("Gr"));
    ASSERT_EQ(complete("_Fields"), 3);
    // "Ö" has a lower code than "Ü", and both lie above "A", which gives this order.
    EXPECT_EQ(choices.entries(), words({"Grad", "Größe", "Grün"}));
    completion.keyPress(QStringLiteral("ö"));
    EXPECT_TRUE(choices.shown) << "a letter narrows, it does not accept";
    EXPECT_EQ(editor.text, QStringLiteral("Grö"));
    EXPECT_EQ(choices.selectedEntry(), QStringLiteral("Größe"));
    completion.keyPress(QStringLiteral("\r"));
    EXPECT_EQ(editor.text, QStringLiteral("Größe"));

    editor = TextEditor(QStringLiteral("grö"));
    EXPECT_EQ(complete("_Fields"), 1) << "the word after a non-ASCII letter is not empty";
    EXPECT_EQ(editor.text, QStringLiteral("Größe"));
}

TEST_F(CompletionTest, AcceptingWithoutAListTakesTheFirstEntry) {
    editor = TextEditor(QStringLiteral("ord"));
    ASSERT_EQ(complete("_Tables"), 2);
    choices.selectRow(1);
    // The row selected in the choices is taken, here 1 for Orders, and the argument is inserted
    // behind it. A space sent through keyPress() would have been dropped.
    completion.AcceptOption(QStringLiteral(" "));
    EXPECT_EQ(editor.text, QStringLiteral("Orders "));
    completion.AcceptOption(QStringLiteral("x"));
    EXPECT_EQ(editor.text, QStringLiteral("Orders ")) << "nothing offered any more";
}

TEST(CompletionPlacement, UnderTheCaretClampedToTheEditor) {
    const QRect editor(8, 24, 400, 300);
    const QSize list(161, 100);
    struct Case {
        QRect caret;
        QPoint topLeft;
    };
    // The list opens 5 to the right of the caret's left edge and directly below it: 50 + 5 and 60
    // + 16. The limits are position plus size, 8 + 400 = 408 and 24 + 300 = 324, and a list that
    // would pass one is moved back by its own width or height. QRect::right() and bottom() are one
    // less than these sums.
    const Case cases[] = {
        {QRect(50, 60, 1, 16), QPoint(55, 76)},
        {QRect(380, 60, 1, 16), QPoint(408 - 161, 76)},  // right edge
        {QRect(50, 300, 1, 16), QPoint(55, 324 - 100)},  // bottom: moved up over the text
        {QRect(390, 310, 1, 16), QPoint(247, 224)},      // both
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceCompletionList(c.caret, editor, list), QRect(c.topLeft, list));
    EXPECT_EQ(CompletionRows(2), 2);
    EXPECT_EQ(CompletionRows(7), 7);
    // Seven rows is the most the list shows at once, however many entries there are.
    EXPECT_EQ(CompletionRows(8), 7);
    EXPECT_EQ(CompletionRows(200000), 7);
}

}  // namespace
