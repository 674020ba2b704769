// The Records menu's conversions through the Database window: the items, the
// grid's selection and column range, the table name prompt, the Text window's
// arguments and the workbook's save dialog.
#include "query/ui/frmRecords.h"

#include "HelpPages.h"
#include "ScriptedPrompter.h"
#include "SqliteFiles.h"
#include "TestProgress.h"
#include "TestSupport.h"
#include "WindowControls.h"
#include "app/AppGlobals.h"
#include "app/HelpTopics.h"
#include "app/ui/IsKeyDown.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "editor/ui/frmText.h"
#include "query/ui/dlgAsync.h"
#include "records/ConvertFormats.h"
#include "records/RecordsetModel.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPointer>
#include <QTableView>

namespace {

// Drives the menu of a real window over a three-row SQLite table, with a scripted prompter in
// place of the dialogs. A test runs a statement, queues the answers the conversion will need,
// triggers a menu item found by its object name, and then reads the recorded prompt to see what
// text, filter and help number the conversion passed on. Answers have to be queued before the
// trigger, because the prompt comes up while the item is being handled. The prompter and the
// keyboard override live outside the window, so the fixture resets them itself.
class RecordsMenu : public ::testing::Test {
protected:
    void SetUp() override {
        const QString file = testFolder() + QStringLiteral("/records.db");
        db::Connection setup;
        setup.setConnectionString(sqliteString(file));
        setup.open();
        setup.execute(
            QStringLiteral("CREATE TABLE items(id INTEGER PRIMARY KEY, name TEXT, "
                           "price REAL)"));
        // SQLite numbers the rows 1 to 3, since id is the integer primary key. The values cover
        // the cases that formats treat differently: plain text, a name with an apostrophe (doubled
        // here for SQL) and a NULL price.
        setup.execute(QStringLiteral(
            "INSERT INTO items(name, price) VALUES ('apple', 1.5), ('O''Brien', 2.25), "
            "('pear', NULL)"));
        setup.close();
        w = new frmRecords(TestProgress);
        ASSERT_TRUE(w->Connect(sqliteString(file, SqliteOpen::Existing), QString(), QString(),
                               QStringLiteral("Sales"), false));
        // Drops whatever the prompter has recorded up to here, so that a test counts only the
        // prompts it causes.
        scripted().clear();
    }
    void TearDown() override {
        // The override is not tied to the window, so it is lifted here whatever the test did, or a
        // held Shift would carry over into the next test.
        OverrideKeyboardModifiers(std::nullopt);
        delete w.data();
        UnloadTestProgress();
    }
    bool run(const char* sql) { return w->DoQueryTags(QString::fromUtf8(sql), false, -1); }
    // Gives nullptr when no item has the name. The tests that trigger the result directly count on
    // the item being there.
    QAction* item(const char* name) const {
        for (QAction* a : conversions())
            if (a->objectName() == QLatin1String(name))
                return a;
        return nullptr;
    }
    // The Records menu's items in their order, without its separators.
    QList<QAction*> conversions() const {
        QList<QAction*> items = Control<QMenu>(w, "menuRecords")->actions();
        items.removeIf([](QAction* a) { return a->isSeparator(); });
        return items;
    }
    // The text the last conversion showed.
    ScriptedPrompter::Prompt shown() {
        // With no text shown yet this is a default prompt, so a test that expects text fails on
        // the comparison and does not read past an empty list.
        const auto texts = scripted().prompts(ScriptedPrompter::Kind::ShowText);
        return texts.empty() ? ScriptedPrompter::Prompt() : texts.back();
    }
    // Adds the row to the selection without clearing it, so the order of the calls is the order of
    // selection. The index names one cell, and the Rows flag widens it to the whole row.
    void selectRow(int row) {
        Control<QTableView>(w, "DataGrid")
            ->selectionModel()
            ->select(w->model()->index(row, 0),
                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QPointer<frmRecords> w;
};

}  // namespace

TEST_F(RecordsMenu, TheItemsInOrderEnabledWithTheShownRecords) {
    const char* const expected[][2] = {
        {"mnuCvtCSV", "-->  &CSV"},
        {"mnuCvtQuotedCSV", "-->  &Quoted CSV"},
        {"mnuCvtTabDelimited", "-->  &Tab Delimited"},
        {"mnuCvtInsertSQL", "-->  &Insert (SQL)"},
        {"mnuCvtSetSQL", "-->  &Set (SQL)"},
        {"mnuCvtHTMLTable", "-->  &HTML <table>"},
        {"mnuCvtArrayC", "-->  &Array (C)"},
    };
    const QList<QAction*> items = conversions();
    // At least seven, because further formats follow these. The first seven are held to their
    // order and captions; of the later ones, two are only looked up by name.
    ASSERT_GE(items.size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(items[i]->objectName(), QLatin1String(expected[i][0]));
        EXPECT_EQ(items[i]->text(), QLatin1String(expected[i][1]));
    }
    EXPECT_NE(item("mnuCvtJSON"), nullptr);
    EXPECT_NE(item("mnuCvtExcel"), nullptr);
    // No statement has run yet, so there are no records to convert and the whole menu is off.
    EXPECT_FALSE(Control<QMenu>(w, "menuRecords")->menuAction()->isEnabled());
    ASSERT_TRUE(run("SELECT id, name FROM items"));
    EXPECT_TRUE(Control<QMenu>(w, "menuRecords")->menuAction()->isEnabled());
    for (QAction* a : conversions())
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(RecordsMenu, ConversionsShowTheirTextReadOnlyWithHelpAndFilter) {
    ASSERT_TRUE(run("SELECT id, name, price FROM items ORDER BY id"));
    // The start field is compared as a prefix, so it only has to reach far enough to tell the
    // formats apart. Quoted CSV puts quotes round text values but not round numbers or column
    // names, Set (SQL) lists just the id column, and JSON Lines ends a line with \n where JSON
    // uses \r\n.
    const struct {
        const char* item;
        int help;
        const char* filter;
        const char* start;
    } cases[] = {
        {"mnuCvtCSV", 8701, "CSV Files (*.csv)|*.csv", "id,name,price\r\n1,apple,1.5\r\n"},
        {"mnuCvtQuotedCSV", 8701, "CSV Files (*.csv)|*.csv", "id,name,price\r\n1,\"apple\",1.5"},
        {"mnuCvtTabDelimited", 8703, "", "id\tname\tprice\r\n"},
        {"mnuCvtInsertSQL", 8704, "SQL Files (*.sql)|*.sql",
         "INSERT INTO items(id, name, price) VALUES(1, 'apple', 1.5);\r\n"},
        {"mnuCvtSetSQL", 8705, "SQL Files (*.sql)|*.sql", "(1, 2, 3)"},
        {"mnuCvtHTMLTable", 8706, "HTML Files (*.html,*.htm)|*.html;*.htm", "<table border="},
        {"mnuCvtArrayC", 8707, "C/C++ Files (*.c,*.cpp)|*.c;*.cpp", "{\r\n{1, \"apple\", 1.5},"},
        {"mnuCvtJSON", 8708, "JSON Files (*.json)|*.json",
         "[\r\n{\"id\":1,\"name\":\"apple\",\"price\":1.5},\r\n"},
        {"mnuCvtJSONLines", 8709, "JSON Lines Files (*.jsonl)|*.jsonl",
         "{\"id\":1,\"name\":\"apple\",\"price\":1.5}\n"},
        {"mnuCvtMarkdown", 8710, "Markdown Files (*.md)|*.md",
         "| id | name | price |\r\n| --- | --- | --- |\r\n| 1 | apple | 1.5 |\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        scripted().answerShowText(false);
        item(c.item)->trigger();
        const auto p = shown();
        EXPECT_EQ(p.helpContext, c.help);
        EXPECT_EQ(p.filter, QLatin1String(c.filter));
        EXPECT_TRUE(p.text.startsWith(QLatin1String(c.start))) << p.text.toStdString();
        EXPECT_FALSE(p.editable);
        EXPECT_FALSE(p.wordWrap);
        EXPECT_EQ(p.width, 9600);
        EXPECT_EQ(p.height, 6300);
    }
    // No queued answer is left over, so each conversion did ask to show its text.
    EXPECT_TRUE(scripted().drained());
}

// Each conversion's Text window opens the conversion's own page on F1; the
// workbook, which goes to a file, has its page in the contents.
TEST_F(RecordsMenu, F1InAConversionsTextWindowOpensTheFormatsPage) {
    ASSERT_TRUE(run("SELECT id, name, price FROM items ORDER BY id"));
    InstallHelpPages();
    const struct {
        const char* item;
        const char* page;
    } cases[] = {
        {"mnuCvtJSON", "convert-json.html"},
        {"mnuCvtJSONLines", "convert-json-lines.html"},
        {"mnuCvtMarkdown", "convert-markdown.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        scripted().answerShowText(false);
        item(c.item)->trigger();
        const auto p = shown();
        // The prompter only records the request, so the Text window is built here by hand from the
        // recorded arguments. F1 then depends on the help number the conversion passed.
        frmText text;
        text.prepareUtf8(p.helpContext, p.text.toUtf8(), p.filter, p.width, p.height, p.wordWrap);
        text.show();
        auto* view = text.findChild<QWidget*>(QStringLiteral("txtTextView"));
        ASSERT_NE(view, nullptr);
        ExpectF1OpensPage(view, QLatin1String(c.page));
    }
    // The workbook opens no Text window to press F1 in, so its page is looked up by the help
    // number in the format table.
    const HelpTopics topics = HelpTopics::load(globals().helpFile);
    const HelpTopicEntry* excel =
        topics.byContext(ConvertFormatInfoOf(ConvertFormat::Xlsx).helpContext);
    ASSERT_NE(excel, nullptr);
    EXPECT_EQ(excel->page, QStringLiteral("convert-excel.html"));
    EXPECT_TRUE(scripted().drained());
}

TEST_F(RecordsMenu, SelectedRowsInSelectionOrderAndSelectedColumns) {
    ASSERT_TRUE(run("SELECT id, name, price FROM items ORDER BY id"));
    // The second row is selected first, so the text below has id 2 before id 1 and not the order
    // of the grid.
    selectRow(1);
    selectRow(0);
    scripted().answerShowText(false);
    item("mnuCvtCSV")->trigger();
    EXPECT_EQ(shown().text, QStringLiteral("id,name,price\r\n2,O'Brien,2.25\r\n1,apple,1.5\r\n"));

    // The rows have to be deselected first, or they would mix with the columns. Selecting columns
    // 1 and 2 then leaves id out and takes the records from the first on.
    Control<QTableView>(w, "DataGrid")->clearSelection();
    QItemSelectionModel* sm = Control<QTableView>(w, "DataGrid")->selectionModel();
    sm->select(w->model()->index(0, 1), QItemSelectionModel::Select | QItemSelectionModel::Columns);
    sm->select(w->model()->index(0, 2), QItemSelectionModel::Select | QItemSelectionModel::Columns);
    scripted().answerShowText(false);
    item("mnuCvtCSV")->trigger();
    EXPECT_TRUE(shown().text.startsWith(QStringLiteral("name,price\r\napple,1.5\r\n")))
        << shown().text.toStdString();
    // Set (SQL) takes the range's first column.
    scripted().answerShowText(false);
    item("mnuCvtSetSQL")->trigger();
    // The range starts at name, so price is ignored, and the apostrophe in O'Brien is doubled to
    // stay inside the SQL text.
    EXPECT_EQ(shown().text, QStringLiteral("('apple', 'O''Brien', 'pear')"));
}

TEST_F(RecordsMenu, InsertAsksForTheTableOnlyWhenItCannotBeTold) {
    // Shift always asks, with an empty suggestion.
    ASSERT_TRUE(run("SELECT id, name FROM items WHERE id = 1"));
    // The statement names its table, so it is Shift alone that brings up the question.
    OverrideKeyboardModifiers(Qt::ShiftModifier);
    scripted().answerText(QStringLiteral("Order Details"));
    scripted().answerShowText(false);
    item("mnuCvtInsertSQL")->trigger();
    // Lifted before the second half, where the statement itself has to cause the question.
    OverrideKeyboardModifiers(std::nullopt);
    const auto asked = scripted().prompts(ScriptedPrompter::Kind::GetText);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("Table name:-"));
    EXPECT_EQ(asked[0].helpContext, 8704);
    // The typed name holds a space, so it is written in square brackets.
    EXPECT_EQ(shown().text,
              QStringLiteral("INSERT INTO [Order Details](id, name) VALUES(1, 'apple');\r\n"));

    // No table behind the columns and no FROM: asked; Cancel does nothing.
    scripted().clear();
    ASSERT_TRUE(run("SELECT 1 AS one"));
    scripted().answerText(std::nullopt);
    item("mnuCvtInsertSQL")->trigger();
    EXPECT_EQ(scripted().prompts(ScriptedPrompter::Kind::GetText).size(), 1u);
    EXPECT_TRUE(scripted().prompts(ScriptedPrompter::Kind::ShowText).empty());
}

TEST_F(RecordsMenu, AWorkbookGoesToTheChosenFile) {
    ASSERT_TRUE(run("SELECT id, name, price FROM items"));
    const QString path = testFolder() + QStringLiteral("/items.xlsx");
    scripted().answerFile(path);
    item("mnuCvtExcel")->trigger();
    const auto saved = scripted().prompts(ScriptedPrompter::Kind::SaveFile);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(saved[0].filter.startsWith(QStringLiteral("Excel Workbooks (*.xlsx)|*.xlsx")));
    // Only checks that something was written, not what the workbook holds.
    EXPECT_GT(QFileInfo(path).size(), 0);
    EXPECT_TRUE(scripted().prompts(ScriptedPrompter::Kind::ShowText).empty());
    // A cancelled save dialog writes nothing.
    scripted().cancelFile();
    item("mnuCvtExcel")->trigger();
    // The prompts were not cleared in between, so this covers both the save and the cancel:
    // neither brought up a message.
    EXPECT_TRUE(scripted().prompts(ScriptedPrompter::Kind::Message).empty());
}
