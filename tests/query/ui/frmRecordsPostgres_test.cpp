// The Database window on a private PostgreSQL server: statuses and their
// colours, errors and warnings, cancel, the catalog list and properties.
#include "query/ui/frmRecords.h"

#include "FetchStrip.h"
#include "PgServer.h"
#include "ScriptedPrompter.h"
#include "SilentListener.h"
#include "TestProgress.h"
#include "TestSupport.h"
#include "WindowControls.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "query/ui/dlgAsync.h"
#include "records/RecordsetModel.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {

// Presses the progress dialog's Cancel 300 ms after it shows the message, and
// starts sinceCancel then; the timer dies with the test.
class CancelWhenShown {
public:
    // Both lambdas keep references, one to sinceCancel and one to this object, so the caller
    // declares its QElapsedTimer first and lets it outlive the helper. The timer fires only while
    // an event loop runs, that is, inside the blocking call under test.
    CancelWhenShown(const QString& message, QElapsedTimer& sinceCancel) {
        mTimer.setSingleShot(true);
        mTimer.setInterval(300);
        QObject::connect(&mTimer, &QTimer::timeout, [&sinceCancel] {
            // The clock starts before the click, so whatever time the click itself takes counts as
            // part of the cancel.
            sinceCancel.start();
            TestProgress().cmdCancel->click();
        });
        TestProgress().setShownHook([this, message] {
            // The text is compared so that a dialog shown for another step is left alone. A
            // further show while the timer is running must not start it again, since that would
            // push the click back by another 300 ms.
            if (TestProgress().lblMessage->text().contains(message) && !mTimer.isActive())
                mTimer.start();
        });
    }
    // The hook holds a pointer to this object; left in place, it would be called on a destroyed
    // helper the next time the dialog shows.
    ~CancelWhenShown() { TestProgress().setShownHook(nullptr); }

private:
    QTimer mTimer;
};

// Red sits in the lowest byte and blue in the third, the reverse of the usual web order: 191 is
// 0xBF, so RGB(0, 0, 191) becomes 0xBF0000. The tests join two of these with a bitwise or when a
// status carries both meanings.
constexpr quint32 kBlue = 0xBF0000;       // RGB(0, 0, 191)
constexpr quint32 kGreen = 0x00BF00;      // RGB(0, 191, 0)
constexpr quint32 kError = 0x0000BF;      // RGB(191, 0, 0)
constexpr quint32 kWarnings = 0x0000FF;   // RGB(255, 0, 0)
constexpr quint32 kDarkRed = 0x00007F;    // RGB(127, 0, 0)
constexpr quint32 kCompleted = 0x007F00;  // RGB(0, 127, 0)
// At 15 twips to the pixel, 330 / 15 = 22.
constexpr int kOneLinePixels = 22;        // 330 twips

// A database name of this process that no other test uses.
QString uniqueName(const QString& prefix) {
    // The process id keeps parallel test programs apart and the counter keeps calls within one
    // program apart, so the third call in process 4711 with the prefix "other" gives other_4711_3.
    static int count = 0;
    return QStringLiteral("%1_%2_%3").arg(prefix).arg(::getpid()).arg(++count);
}

// Each test gets its own database with a fresh items table and a window already connected to it,
// so a test may change or drop what it likes without disturbing the next. The server itself is
// shared.
class FrmRecordsPostgresTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a server there is nothing to test here; the server's own
        // tests report why it does not start.
        QString why;
        pg = PgServer::shared(&why);
        // The skip leaves SetUp here, with w still null. GoogleTest then leaves out the test body
        // but still calls TearDown, which has to cope with that.
        if (!pg)
            GTEST_SKIP() << "no private PostgreSQL server: " << why.toStdString();
        database = uniqueName(QStringLiteral("records"));
        // Two more databases for the catalog list, one with capitals: the
        // server keeps a quoted name's case.
        other = uniqueName(QStringLiteral("other"));
        mixed = uniqueName(QStringLiteral("Sales"));
        QString err;
        // The first two names are unquoted, which PostgreSQL folds to lower case, so their
        // prefixes must be lower case already for later comparisons to match. The third needs its
        // quotes to keep the capital S.
        ASSERT_TRUE(pg->runSql(QStringLiteral("CREATE DATABASE %1; CREATE DATABASE %2; "
                                              "CREATE DATABASE \"%3\";")
                                   .arg(database, other, mixed),
                               QStringLiteral("postgres"), &err))
            << err.toStdString();
        // The rows carry the special cases: a doubled quote in 'O''Brien', a price whose last
        // decimal is zero, and a price that is NULL. warn_twice() raises its warnings and also
        // returns a row, which a DO block cannot do.
        ASSERT_TRUE(pg->runSql(
            QStringLiteral(
                "CREATE TABLE items(id integer PRIMARY KEY, name text, price numeric(8,2));"
                "INSERT INTO items VALUES (1, 'apple', 1.50), (2, 'O''Brien', 2.25), "
                "(3, 'pear', NULL);"
                "CREATE FUNCTION warn_twice() RETURNS integer LANGUAGE plpgsql AS "
                "$$BEGIN RAISE WARNING 'w1'; RAISE WARNING 'w2'; RETURN 7; END$$;"),
            database, &err))
            << err.toStdString();
        cnStr = pg->connectionString(database);
        w = new frmRecords(TestProgress);
        // When Connect fails, the last prompt's text explains why; last() is read only after
        // checking that there was a prompt.
        ASSERT_TRUE(w->Connect(cnStr, QString(), QString(), QStringLiteral("Pg"), false))
            << (scripted().prompts().empty() ? std::string()
                                             : scripted().last().text.toStdString());
    }
    // The window was handed TestProgress, so it is deleted before the progress dialog is unloaded.
    // Deleting through the QPointer is harmless when SetUp stopped early or the window has already
    // gone, because the pointer is then null.
    void TearDown() override {
        TestProgress().setShownHook(nullptr);
        delete w.data();
        UnloadTestProgress();
    }

    // False comes back after an error and after a cancel alike, so the tests read status() to tell
    // the two apart.
    bool run(const QString& sql) { return w->DoQueryTags(sql, false, -1); }
    QString status() const { return w->status().text; }
    quint32 background() const { return w->status().background; }
    // The one value a statement returns, run on the window's connection.
    QString scalar(const QString& sql) {
        // Going straight to the connection leaves the window's status and history as they were, so
        // a test can question the server between two checks of the window.
        auto rs = w->session()->connection()->execute(sql);
        // A statement that returns no records leaves the recordset closed, and there is no value
        // to read from it.
        return rs->state() == db::Recordset::adStateOpen ? rs->currentValue(0).toString()
                                                         : QString();
    }
    QStringList catalogItems() const {
        QStringList items;
        for (int i = 0; i < Control<QComboBox>(w, "cboCatalog")->count(); ++i)
            items << Control<QComboBox>(w, "cboCatalog")->itemText(i);
        return items;
    }
    // The text that Show all errors puts in the text window.
    QString shownErrors() {
        // Prompts pile up over a test, and some tests call this more than once, so the count
        // before the click is what shows that a new window opened.
        const size_t before = scripted().prompts(ScriptedPrompter::Kind::ShowText).size();
        // The answer is queued first because the click opens the prompt and needs its reply before
        // it returns.
        scripted().answerShowText(true);
        w->cmdCnErrors_Click();
        const auto shown = scripted().prompts(ScriptedPrompter::Kind::ShowText);
        // The placeholder contains none of the texts the callers look for, so their own checks
        // fail and point at the missing window.
        if (shown.size() != before + 1)
            return QStringLiteral("<no text window>");
        EXPECT_EQ(shown.back().helpContext, 8403);
        EXPECT_FALSE(shown.back().editable);
        EXPECT_TRUE(shown.back().wordWrap);
        return shown.back().text;
    }

    PgServer* pg = nullptr;
    QString database, other, mixed, cnStr;
    // A QPointer turns null when the window is destroyed, including when the window does that
    // itself.
    QPointer<frmRecords> w;
};

}  // namespace

TEST_F(FrmRecordsPostgresTest, SelectShowsItsCountOnBlue) {
    // A status begins with a bracketed time that differs from run to run, so the tests compare
    // what follows the closing bracket.
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  Connected."))) << status().toStdString();
    EXPECT_TRUE(w->asyncCapable());
    ASSERT_TRUE(run(QStringLiteral("SELECT id, name, price FROM items ORDER BY id")));
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  3 record(s)."))) << status().toStdString();
    EXPECT_EQ(background(), kBlue);
    EXPECT_FALSE(Control<QTableView>(w, "DataGrid")->isHidden());
    EXPECT_TRUE(Control<QPushButton>(w, "chkRecords")->isEnabled());
    EXPECT_TRUE(Control<QMenu>(w, "menuRecords")->menuAction()->isEnabled());
    EXPECT_TRUE(Control<QToolButton>(w, "cmdCnErrors")->isHidden());
    EXPECT_EQ(Control<QPlainTextEdit>(w, "txtStatus")->height(), kOneLinePixels);
    ASSERT_EQ(w->model()->rowCount(), 3);
    EXPECT_EQ(w->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("name"));
    // Row and column count from 0, so (1, 1) is the name in the second record, with the doubled
    // quote of the SQL text stored as a single one.
    EXPECT_EQ(w->model()->data(w->model()->index(1, 1)).toString(), QStringLiteral("O'Brien"));
    // The column is numeric(8,2), and its text keeps both decimals; a detour through a
    // floating-point number would show 1.5.
    EXPECT_EQ(w->model()->data(w->model()->index(0, 2)).toString(), QStringLiteral("1.50"));
    // The third price is NULL and shows as empty text. QString compares null and empty as equal,
    // so this does not tell them apart.
    EXPECT_EQ(w->model()->data(w->model()->index(2, 2)).toString(), QString());
    // Connecting adds no history entry; the first one comes from this SELECT.
    EXPECT_EQ(w->history().count(), 1);
    EXPECT_EQ(w->history().current().recordCount, 3);

    // No rows is still a result: 0 records, recorded in the history.
    ASSERT_TRUE(run(QStringLiteral("SELECT id FROM items WHERE id < 0")));
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  0 record(s)."))) << status().toStdString();
    EXPECT_EQ(background(), kBlue);
    EXPECT_EQ(w->history().count(), 2);
    EXPECT_EQ(w->history().current().recordCount, 0);
}

TEST_F(FrmRecordsPostgresTest, UpdateOfThreeRowsShowsTheCountOnGreenAndHidesTheGrid) {
    // Without records on show first, the later checks that the grid is hidden and the record
    // controls are disabled would prove little, and the history would have no entry to stay at 1.
    ASSERT_TRUE(run(QStringLiteral("SELECT * FROM items")));
    ASSERT_TRUE(run(QStringLiteral("UPDATE items SET price = 3")));
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  3 record(s) affected.")))
        << status().toStdString();
    EXPECT_EQ(background(), kGreen);
    EXPECT_TRUE(Control<QTableView>(w, "DataGrid")->isHidden());
    EXPECT_FALSE(Control<QPushButton>(w, "chkRecords")->isEnabled());
    EXPECT_FALSE(Control<QMenu>(w, "menuRecords")->menuAction()->isEnabled());
    // An UPDATE returns no records, so the history keeps just the SELECT.
    EXPECT_EQ(w->history().count(), 1);
    EXPECT_FALSE(Control<QLabel>(w, "lblTimer")->isHidden());
    // Three rows at 3.00 make 9.00. The row whose price was NULL is included; had it been missed,
    // the sum would be 6.00.
    EXPECT_EQ(scalar(QStringLiteral("SELECT sum(price)::text FROM items")), QStringLiteral("9.00"));

    // A statement that touches nothing still reports its count.
    ASSERT_TRUE(run(QStringLiteral("DELETE FROM items WHERE id < 0")));
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  0 record(s) affected.")))
        << status().toStdString();
    // A statement without a count completes.
    ASSERT_TRUE(run(QStringLiteral("CREATE TABLE made(x integer)")));
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  Execution completed.")))
        << status().toStdString();
    // A statement without a count has a colour of its own, so "completed" can be told from "0
    // record(s) affected" without reading the text.
    EXPECT_EQ(background(), kCompleted);
    EXPECT_EQ(w->history().count(), 1);
}

TEST_F(FrmRecordsPostgresTest, FailingStatementShowsTheErrorExpandedWithItsList) {
    // This gives the failure something to clear away: a visible grid, enabled buttons and one
    // history entry that must survive.
    ASSERT_TRUE(run(QStringLiteral("SELECT * FROM items")));
    EXPECT_FALSE(run(QStringLiteral("SELECT * FROM no_such_table")));
    EXPECT_TRUE(status().contains(QStringLiteral("relation \"no_such_table\" does not exist")))
        << status().toStdString();
    EXPECT_EQ(background(), kError);
    EXPECT_TRUE(Control<QTableView>(w, "DataGrid")->isHidden());
    EXPECT_FALSE(Control<QPushButton>(w, "chkRecords")->isEnabled());
    EXPECT_EQ(w->history().count(), 1);
    EXPECT_FALSE(Control<QLabel>(w, "lblTimer")->isHidden());
    ASSERT_FALSE(Control<QToolButton>(w, "cmdCnErrors")->isHidden());
    EXPECT_TRUE(shownErrors().contains(QStringLiteral("no_such_table\" does not exist")));
    // Reading the list does not empty it: this second click shows the errors again, with the last
    // line ended as well.
    EXPECT_TRUE(shownErrors().endsWith(QStringLiteral("\r\n")));

    // A long error shows all its lines; the next plain message shrinks the box.
    EXPECT_FALSE(run(
        QStringLiteral("DO $$BEGIN RAISE EXCEPTION '%', repeat('a long error text ', 30); END$$")));
    // The raised text is 18 characters repeated 30 times, 540 in all, far more than one line of
    // the status box holds.
    EXPECT_TRUE(status().contains(QStringLiteral("a long error text a long")))
        << status().toStdString();
    EXPECT_EQ(background(), kError);
    // More than 2 * 22 = 44 pixels means that the box has grown past two lines.
    EXPECT_GT(Control<QPlainTextEdit>(w, "txtStatus")->height(), 2 * kOneLinePixels);
    EXPECT_TRUE(shownErrors().contains(QStringLiteral("a long error text")));
    ASSERT_TRUE(run(QStringLiteral("SELECT 1")));
    EXPECT_EQ(Control<QPlainTextEdit>(w, "txtStatus")->height(), kOneLinePixels);
    EXPECT_TRUE(Control<QToolButton>(w, "cmdCnErrors")->isHidden());

    // The connection survives a failure inside a statement list.
    EXPECT_FALSE(run(QStringLiteral("SELECT 1; SELECT 1/0")));
    // The first statement of the list succeeds, yet the whole run counts as failed and the status
    // carries the second one's error.
    EXPECT_TRUE(status().contains(QStringLiteral("division by zero"))) << status().toStdString();
    ASSERT_TRUE(run(QStringLiteral("SELECT count(*) FROM items")));
    // count(*) yields one record whatever the table holds, so the status says 1 although there are
    // three items.
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  1 record(s).")));
}

TEST_F(FrmRecordsPostgresTest, WarningsAreCountedAndListed) {
    struct Case {
        const char* sql;
        const char* message;  // the status after its time
        quint32 colour;       // the status's background
    };
    // Run alone, a statement with warnings has the warning red mixed into its colour: 0xBF0000 |
    // 0x0000FF = 0xBF00FF for records and 0x007F00 | 0x0000FF = 0x007FFF for a completed one. The
    // script shows plain blue and reports its warnings in the text of the statement concerned.
    const Case cases[] = {
        // A script counts the warnings on the statement that raised them,
        // and the list keeps them after the statements that follow.
        {"DO $$BEGIN RAISE WARNING 'w1'; RAISE WARNING 'w2'; END$$; SELECT 1",
         "Statement 1 (line 1): Execution completed. [2 error(s) occurred]\r\n"
         "Statement 2 (line 1): 1 record(s).",
         kBlue},
        {"SELECT warn_twice()", "1 record(s). [2 error(s) occurred]", kBlue | kWarnings},
        {"DO $$BEGIN RAISE WARNING 'w1'; RAISE WARNING 'w2'; END$$",
         "Execution completed. [2 error(s) occurred]", kCompleted | kWarnings},
    };
    for (const Case& c : cases) {
        // The trace adds the SQL to a failure's message, which otherwise would not tell which row
        // of the table failed.
        SCOPED_TRACE(c.sql);
        ASSERT_TRUE(run(QString::fromLatin1(c.sql)));
        // The cases share one connection, so a count that stays at 2 also shows that each run
        // starts with an empty list; otherwise it would grow to 4 and then 6.
        EXPECT_TRUE(status().endsWith(QStringLiteral("]  ") + QString::fromLatin1(c.message)))
            << status().toStdString();
        EXPECT_EQ(background(), c.colour);
        ASSERT_FALSE(Control<QToolButton>(w, "cmdCnErrors")->isHidden());
        const QString listed = shownErrors();
        EXPECT_TRUE(listed.contains(QStringLiteral("w1\r\n"))) << listed.toStdString();
        EXPECT_TRUE(listed.contains(QStringLiteral("w2\r\n"))) << listed.toStdString();
        // The list keeps the order in which the server raised the warnings.
        EXPECT_LT(listed.indexOf(QStringLiteral("w1")), listed.indexOf(QStringLiteral("w2")));
    }
    // A warning-free statement leaves no list behind.
    ASSERT_TRUE(run(QStringLiteral("SELECT 2")));
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  1 record(s)."))) << status().toStdString();
    EXPECT_TRUE(Control<QToolButton>(w, "cmdCnErrors")->isHidden());
    EXPECT_TRUE(w->session()->connection()->errors().isEmpty());
}

TEST_F(FrmRecordsPostgresTest, CancelDuringExecuteReturnsAtOnceAndKeepsTheConnection) {
    ASSERT_TRUE(run(QStringLiteral("SELECT * FROM items")));
    // Cancel once the statement has run a while.
    QElapsedTimer sinceCancel;
    // The helper is declared after sinceCancel and so is destroyed before it. The run below
    // blocks, and the click arrives from the events handled while it waits.
    CancelWhenShown cancelLater(QStringLiteral("Executing..."), sinceCancel);
    EXPECT_FALSE(run(QStringLiteral("SELECT pg_sleep(30)")));
    // An elapsed timer that was never started has no meaningful elapsed(), so the test stops here
    // rather than compare it.
    ASSERT_TRUE(sinceCancel.isValid()) << "the progress dialog never showed";
    // The server stopped the statement: within a third of its 30 seconds, a
    // figure of the statement, not of how busy the machine is (a cancel the
    // server never saw takes the whole sleep).
    EXPECT_LT(sinceCancel.elapsed(), 30000 / 3);
    // The hook goes before the next statement, which shows the same message if it takes long
    // enough and would then be cancelled too.
    TestProgress().setShownHook(nullptr);
    // Before any record arrived: cancelled; records so far: interrupted.
    const bool cancelled = status().endsWith(QStringLiteral("]  Execution cancelled."));
    const bool interrupted = status().endsWith(QStringLiteral(" [Interrupted]"));
    EXPECT_TRUE(cancelled || interrupted) << status().toStdString();
    // Which outcome occurs depends on whether records had begun to arrive, so both are accepted,
    // each with its own colour. The cancelled one hides the grid and adds no history entry.
    if (cancelled) {
        EXPECT_EQ(background(), kDarkRed);
        EXPECT_TRUE(Control<QTableView>(w, "DataGrid")->isHidden());
        EXPECT_EQ(w->history().count(), 1);
    } else {
        // The blue of a record result and the dark red of a stop combine to 0xBF0000 | 0x00007F =
        // 0xBF007F.
        EXPECT_EQ(background(), kBlue | kDarkRed);
    }
    // The user asked for the stop, so it is not reported as an error in a message box.
    EXPECT_TRUE(scripted().prompts(ScriptedPrompter::Kind::Message).empty());
    // The connection is usable at once.
    ASSERT_TRUE(run(QStringLiteral("SELECT count(*) FROM items")));
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  1 record(s)."))) << status().toStdString();
    EXPECT_EQ(w->model()->data(w->model()->index(0, 0)).toString(), QStringLiteral("3"));
}

TEST_F(FrmRecordsPostgresTest, CatalogListHoldsTheCurrentDatabaseFirstAndEachOnce) {
    ASSERT_FALSE(Control<QComboBox>(w, "cboCatalog")->isHidden());
    const QStringList items = catalogItems();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.first(), database);
    EXPECT_EQ(Control<QComboBox>(w, "cboCatalog")->currentText(), database);
    // The server's own list of databases names the current one too, so putting it first must not
    // leave it in the list twice. The comparison minds case, so the mixed name has to come back
    // with its capital.
    for (const QString& name : {database, other, mixed, QStringLiteral("postgres")})
        EXPECT_EQ(items.count(name), 1)
            << name.toStdString() << " in " << items.join(QLatin1Char(',')).toStdString();
    // Templates cannot be connected to and are not offered.
    EXPECT_FALSE(items.contains(QStringLiteral("template0")));
    EXPECT_FALSE(items.contains(QStringLiteral("template1")));
    // Nothing was switched while the list was built.
    EXPECT_EQ(scalar(QStringLiteral("SELECT current_database()")), database);
    // Building the list must not replace the status that Connect left.
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  Connected."))) << status().toStdString();
}

TEST_F(FrmRecordsPostgresTest, ChoosingACatalogSwitchesAndReconnectRestoresIt) {
    // The mixed-case name comes last on purpose: it is the chosen database when the re-connect
    // below has to find its way back.
    for (const QString& name : {other, mixed}) {
        SCOPED_TRACE(name.toStdString());
        const int index = Control<QComboBox>(w, "cboCatalog")->findText(name);
        // A missing name gives -1, and setting that index would clear the selection instead of
        // choosing a database.
        ASSERT_GE(index, 0);
        Control<QComboBox>(w, "cboCatalog")->setCurrentIndex(index);
        EXPECT_TRUE(status().endsWith(QStringLiteral("]  Using '") + name + QStringLiteral("'.")))
            << status().toStdString();
        // Statuses about the connection rather than a statement have no colour, which reads as 0;
        // the one after a re-connect is the same.
        EXPECT_EQ(background(), 0u);
        EXPECT_EQ(w->session()->connection()->defaultDatabase(), name);
        // A PostgreSQL session is bound to one database, so a switch takes a new session. Asking
        // the server as well as the connection object shows that the two agree.
        EXPECT_EQ(scalar(QStringLiteral("SELECT current_database()")), name);
    }
    EXPECT_TRUE(scripted().prompts().empty());
    // The switched connection runs the window's statements.
    EXPECT_FALSE(run(QStringLiteral("SELECT * FROM items")));
    // The items table exists only in the window's first database, so this failure proves that the
    // statement went to the chosen one.
    EXPECT_TRUE(status().contains(QStringLiteral("does not exist"))) << status().toStdString();

    // A re-connect opens the connection's own database, then goes back to the
    // chosen one.
    w->cmdReconnect_Click();
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  Re-connected."))) << status().toStdString();
    EXPECT_EQ(Control<QComboBox>(w, "cboCatalog")->currentText(), mixed);
    EXPECT_FALSE(Control<QComboBox>(w, "cboCatalog")->isHidden());
    // The order of the list follows the connection's own database, not the chosen one: after the
    // re-connect the current text is mixed, while the first entry is still database. Index 0 below
    // relies on this.
    EXPECT_EQ(catalogItems().first(), database);
    EXPECT_EQ(catalogItems().count(database), 1);
    EXPECT_EQ(w->session()->connection()->defaultDatabase(), mixed);
    EXPECT_EQ(scalar(QStringLiteral("SELECT current_database()")), mixed);

    // And back to the first one.
    Control<QComboBox>(w, "cboCatalog")->setCurrentIndex(0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT current_database()")), database);
    ASSERT_TRUE(run(QStringLiteral("SELECT * FROM items")));
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  3 record(s).")));
}

TEST_F(FrmRecordsPostgresTest, ACatalogThatCannotBeUsedWarnsAndShowsTheCurrentOne) {
    QString err;
    // The drop comes after the window has filled its list, so the list still offers a database
    // that no longer exists. PostgreSQL refuses to drop a database in use, and the window has not
    // connected to this one.
    ASSERT_TRUE(pg->runSql(QStringLiteral("DROP DATABASE %1;").arg(other),
                           QStringLiteral("postgres"), &err))
        << err.toStdString();
    const QString before = status();
    // The warning appears while the index is being set, so its answer must be waiting by then.
    scripted().answerMessage(1);
    Control<QComboBox>(w, "cboCatalog")
        ->setCurrentIndex(Control<QComboBox>(w, "cboCatalog")->findText(other));
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::Message).size(), 1u);
    const auto warning = scripted().last();
    EXPECT_TRUE(
        warning.text.startsWith(QStringLiteral("Error using '") + other + QStringLiteral("': ")))
        << warning.text.toStdString();
    EXPECT_TRUE(warning.text.contains(QStringLiteral("does not exist")))
        << warning.text.toStdString();
    // The mask keeps the icon part of the message style and ignores the button bits: a style of 21
    // would also give 16.
    EXPECT_EQ(warning.style & 0xF0, 16);  // critical
    // The failed choice is taken back in the box too, so that it keeps naming the database that
    // statements really run on.
    EXPECT_EQ(Control<QComboBox>(w, "cboCatalog")->currentText(), database);
    EXPECT_EQ(status(), before);
    // The connection still works on its database.
    EXPECT_EQ(scalar(QStringLiteral("SELECT current_database()")), database);
    ASSERT_TRUE(run(QStringLiteral("SELECT * FROM items")));
}

TEST_F(FrmRecordsPostgresTest, ConnectionPropertiesShowTheirNames) {
    EXPECT_TRUE(w->HandleShortcut(Qt::Key_P, Qt::ControlModifier | Qt::AltModifier, false));
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::ShowText).size(), 1u);
    const auto shown = scripted().last();
    EXPECT_EQ(shown.helpContext, 8203);
    EXPECT_FALSE(shown.editable);
    EXPECT_FALSE(shown.wordWrap);
    const QString& text = shown.text;
    // The line ends are part of the search so that a value must match to its end: a catalog called
    // records_7_1 would otherwise also be found in records_7_10.
    for (const QString& line :
         {QStringLiteral("Data Source Object Threading Model=1\r\n"),
          QStringLiteral("DBMS Name=PostgreSQL\r\n"),
          QStringLiteral("Current Catalog=") + database + QStringLiteral("\r\n"),
          QStringLiteral("User Name=") + pg->user() + QStringLiteral("\r\n")})
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << " in " << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    // Every line is a name and a value.
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        EXPECT_GT(line.indexOf(QLatin1Char('=')), 0) << line.toStdString();
    // The password is never shown.
    ASSERT_FALSE(pg->password().isEmpty());
    // Any text contains the empty string, so this check means something only because the password
    // was found not to be empty.
    EXPECT_FALSE(text.contains(pg->password()));
}

TEST_F(FrmRecordsPostgresTest, CaptionMasksThePasswordOfTheString) {
    auto* second = new frmRecords(TestProgress);
    // The fourth argument is empty here, where SetUp passes "Pg", so the title has to come from
    // the connection string, password and all; the database name in it shows that this happened.
    ASSERT_TRUE(second->Connect(cnStr, QString(), QString(), QString(), false));
    EXPECT_FALSE(second->windowTitle().contains(pg->password()));
    EXPECT_TRUE(second->windowTitle().contains(database));
    delete second;
}

TEST_F(FrmRecordsPostgresTest, CancelWhileFetchingKeepsTheRecordsSoFar) {
    // The series must be long enough to be still arriving when the cancel lands; if the fetch
    // finished first, there would be nothing to interrupt.
    constexpr int kRows = 50000000;
    // The fetch shows its progress in the window, under the grid.
    QTimer poll;
    // CancelWhenShown watches the progress dialog, which is not where this progress appears, so a
    // timer tries every 5 ms instead while the run handles events.
    QObject::connect(&poll, &QTimer::timeout, [this] { CancelShownFetch(w); });
    poll.start(5);
    // In the select list the server streams the series row by row.
    EXPECT_FALSE(run(QStringLiteral("SELECT i, 'row ' || i AS t FROM "
                                    "(SELECT generate_series(1, %1) AS i) AS g")
                         .arg(kRows)));
    // Stopped before the next statement, so that a later fetch is not cancelled by the same timer.
    poll.stop();
    EXPECT_TRUE(status().endsWith(QStringLiteral(" record(s). [Interrupted]")))
        << status().toStdString();
    EXPECT_EQ(background(), kBlue | kDarkRed);
    ASSERT_NE(w->model()->recordset(), nullptr);
    const qint64 count = w->model()->recordset()->recordCount();
    EXPECT_GT(count, 0);
    // Some records but not all: the cancel came in the middle of the fetch, and what had arrived
    // by then was kept.
    EXPECT_LT(count, kRows);
    EXPECT_EQ(w->model()->rowCount(), count);
    EXPECT_EQ(w->model()->data(w->model()->index(0, 1)).toString(), QStringLiteral("row 1"));
    EXPECT_FALSE(Control<QTableView>(w, "DataGrid")->isHidden());
    // Unlike a run cancelled before its first record, an interrupted one has a result, so it
    // enters the history with the count reached.
    EXPECT_EQ(w->history().count(), 1);
    EXPECT_EQ(w->history().current().recordCount, count);
    EXPECT_TRUE(scripted().prompts(ScriptedPrompter::Kind::Message).empty());
    // The connection is usable at once.
    ASSERT_TRUE(run(QStringLiteral("SELECT count(*) FROM items")));
    EXPECT_EQ(w->model()->data(w->model()->index(0, 0)).toString(), QStringLiteral("3"));
}

TEST_F(FrmRecordsPostgresTest, ReconnectLogsInAgainAndReportsAFailure) {
    // A login of this test's own, given to Connect apart from the string.
    const QString role = uniqueName(QStringLiteral("login"));
    QString err;
    // The grant is needed because a new role may not read another role's table. It names a table,
    // so the script runs in the test's database, while the role itself belongs to the whole server
    // and can be altered later from postgres.
    ASSERT_TRUE(pg->runSql(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'first secret'; "
                                          "GRANT SELECT ON items TO %1;")
                               .arg(role),
                           database, &err))
        << err.toStdString();
    // The string holds neither user nor password, so a re-connect can succeed only if the window
    // kept the ones given to Connect.
    const QString bare = QStringLiteral("Provider=PostgreSQL;Host=%1;Port=%2;Database=%3")
                             .arg(pg->host())
                             .arg(pg->port())
                             .arg(database);
    QPointer<frmRecords> login = new frmRecords(TestProgress);
    ASSERT_TRUE(login->Connect(bare, role, QStringLiteral("first secret"), QString(), false));
    ASSERT_TRUE(login->DoQueryTags(QStringLiteral("SELECT * FROM items"), false, -1));
    // Both passwords contain the word "secret", so one search covers the old and the new.
    EXPECT_FALSE(login->windowTitle().contains(QStringLiteral("secret")));

    login->cmdReconnect_Click();
    EXPECT_TRUE(login->status().text.endsWith(QStringLiteral("]  Re-connected.")))
        << login->status().text.toStdString();
    EXPECT_EQ(login->status().background, 0u);
    // The records belonged to the old connection and leave the screen with it, while the history
    // entry below stays.
    EXPECT_TRUE(Control<QTableView>(login, "DataGrid")->isHidden());
    EXPECT_EQ(login->history().count(), 1);

    // The password changed on the server: the re-connect fails and says why.
    ASSERT_TRUE(pg->runSql(QStringLiteral("ALTER ROLE %1 PASSWORD 'second secret';").arg(role),
                           QStringLiteral("postgres"), &err))
        << err.toStdString();
    scripted().answerMessage(1);
    login->cmdReconnect_Click();
    const QString failed = login->status().text;
    EXPECT_TRUE(failed.contains(QStringLiteral("password authentication failed")))
        << failed.toStdString();
    EXPECT_EQ(login->status().background, kError);
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::Message).size(), 1u);
    EXPECT_EQ(scripted().last().style & 0xF0, 16);  // critical
    // The status is the time followed by the same text as the message box, hence the comparison
    // from the end.
    EXPECT_TRUE(failed.endsWith(scripted().last().text)) << scripted().last().text.toStdString();
    EXPECT_FALSE(failed.contains(QStringLiteral("secret")));
    // There is no connection to switch after the failure, so the catalog list is hidden.
    EXPECT_TRUE(Control<QComboBox>(login, "cboCatalog")->isHidden());
    EXPECT_EQ(login->history().count(), 1);

    // Back to the password the window keeps: re-connected.
    ASSERT_TRUE(pg->runSql(QStringLiteral("ALTER ROLE %1 PASSWORD 'first secret';").arg(role),
                           QStringLiteral("postgres"), &err))
        << err.toStdString();
    login->cmdReconnect_Click();
    EXPECT_TRUE(login->status().text.endsWith(QStringLiteral("]  Re-connected.")))
        << login->status().text.toStdString();
    EXPECT_TRUE(login->DoQueryTags(QStringLiteral("SELECT * FROM items"), false, -1));
    delete login.data();
}

TEST_F(FrmRecordsPostgresTest, ConnectWithAWrongPasswordReportsAndUnloads) {
    QPointer<frmRecords> bad = new frmRecords(TestProgress);
    // The signal comes during Connect, so the spy has to be listening before that call.
    QSignalSpy unloaded(bad.data(), &frmRecords::unloaded);
    scripted().answerMessage(1);
    EXPECT_FALSE(bad->Connect(pg->connectionString(database, false), pg->user(),
                              QStringLiteral("not the password"), QString(), false));
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::Message).size(), 1u);
    EXPECT_EQ(scripted().last().style & 0xF0, 16);
    EXPECT_TRUE(scripted().last().text.contains(QStringLiteral("password authentication failed")))
        << scripted().last().text.toStdString();
    EXPECT_EQ(unloaded.count(), 1);
    // The window deletes itself at some point after the signal, perhaps not before Connect
    // returns, so the test waits for the QPointer to turn null.
    waitUntil([&] { return bad.isNull(); }, 2000);
    EXPECT_TRUE(bad.isNull());
}

TEST_F(FrmRecordsPostgresTest, BinaryValuesShowTheirSize) {
    // UNION ALL promises no order of its own, so ORDER BY 1 ties each value to the row checked
    // below.
    ASSERT_TRUE(run(QStringLiteral(
        "SELECT 1 AS id, '\\x0102'::bytea AS data UNION ALL SELECT 2, NULL "
        "UNION ALL SELECT 3, decode(repeat('ab', 2048), 'hex') UNION ALL SELECT 4, ''::bytea "
        "ORDER BY 1")));
    RecordsetModel* m = w->model();
    ASSERT_EQ(m->rowCount(), 4);
    EXPECT_FALSE(m->isBinaryColumn(0));
    // The column counts as binary even though one of its values is NULL and another is empty.
    EXPECT_TRUE(m->isBinaryColumn(1));
    QStringList shown;
    for (int row = 0; row < 4; ++row)
        shown << m->data(m->index(row, 1)).toString();
    // '\x0102' is two bytes; 'ab' repeated 2048 times is 4096 hex digits, or 2048 bytes. NULL and
    // a value of no bytes both show as empty text, not as [0].
    EXPECT_EQ(shown, (QStringList{"[2]", "", "[2048]", ""}));
}

TEST_F(FrmRecordsPostgresTest, EditableRecordsWarnWhenTheKeyIsMissing) {
    // Read-only records never warn.
    ASSERT_TRUE(run(QStringLiteral("SELECT name FROM items")));
    EXPECT_TRUE(Control<QLabel>(w, "lblWarning")->isHidden());
    EXPECT_EQ(Control<QTableView>(w, "DataGrid")->geometry().top(), 56);  // 840 twips
    // Ctrl+L turns off the read-only mode that the window starts in; the check after it guards
    // against the key having had no effect, which would leave every case unwarned.
    ASSERT_TRUE(w->HandleShortcut(Qt::Key_L, Qt::ControlModifier, false));
    ASSERT_FALSE(w->readOnly());
    struct Case {
        const char* sql;
        bool warned;
    };
    // What counts is whether the table's primary key, id, is among the columns and the rows come
    // from that table alone. The join is warned about although it selects i.id, and a SELECT
    // without a table has no key at all.
    const Case cases[] = {
        {"SELECT id, name FROM items", false},
        {"SELECT name, id, price FROM items WHERE id > 1", false},
        {"SELECT name FROM items", true},
        {"SELECT i.id, n.x FROM items i JOIN (VALUES (1)) AS n(x) ON true", true},
        {"SELECT 1 AS one", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        ASSERT_TRUE(run(QString::fromLatin1(c.sql)));
        EXPECT_EQ(Control<QLabel>(w, "lblWarning")->isHidden(), !c.warned);
        // The warning takes its space from above the grid: 960 - 840 = 120 twips, which is the 8
        // pixels between 64 and 56.
        EXPECT_EQ(Control<QTableView>(w, "DataGrid")->geometry().top(),
                  c.warned ? 64 : 56);  // 960 or 840 twips
    }
}

TEST_F(FrmRecordsPostgresTest, CancelledConnectUnloadsSilently) {
    SilentListener silent;
    ASSERT_GT(silent.port(), 0);
    QElapsedTimer sinceCancel;
    // The click comes 300 ms after the message shows, long before the 20 seconds of the connect
    // timeout, so the two ways of ending cannot be confused.
    CancelWhenShown cancelLater(QStringLiteral("Connecting..."), sinceCancel);
    QPointer<frmRecords> waiting = new frmRecords(TestProgress);
    QSignalSpy unloaded(waiting.data(), &frmRecords::unloaded);
    EXPECT_FALSE(waiting->Connect(QStringLiteral("Provider=PostgreSQL;Host=127.0.0.1;Port=%1;"
                                                 "Database=none;User ID=nobody;Connect Timeout=20")
                                      .arg(silent.port()),
                                  QString(), QString(), QString(), false));
    // With the hook gone, nothing that follows can press Cancel again.
    TestProgress().setShownHook(nullptr);
    ASSERT_TRUE(sinceCancel.isValid()) << "the progress dialog never showed";
    // Cancel, not the connect timeout, ended it: a timeout is an error the
    // window reports, and nothing was reported.
    EXPECT_TRUE(scripted().prompts().empty());
    // The window unloads itself as it does after a wrong password, but here no message was shown
    // and so no answer had to be queued.
    EXPECT_EQ(unloaded.count(), 1);
    waitUntil([&] { return waiting.isNull(); }, 2000);
    EXPECT_TRUE(waiting.isNull());
}

// A self-join repeats every id: its rows are not unique, whatever the
// columns' table says, so the warning shows.
TEST_F(FrmRecordsPostgresTest, ASelfJoinIsNotTakenForUniqueRows) {
    ASSERT_TRUE(w->HandleShortcut(Qt::Key_L, Qt::ControlModifier, false));
    // Three items against three give 3 * 3 = 9 rows, with each id on three of them, so an id does
    // not identify a row here.
    ASSERT_TRUE(run(QStringLiteral("SELECT i.id, j.name FROM items i CROSS JOIN items j")));
    // Nine records and, editable, the row that adds one.
    EXPECT_EQ(w->model()->rowCount(), 10);
    EXPECT_EQ(w->model()->recordset()->recordCount(), 9);
    // Rows count from 0, so the nine records fill rows 0 to 8 and the row for a new one is number
    // 9.
    EXPECT_TRUE(w->model()->isNewRecordRow(9));
    EXPECT_FALSE(Control<QLabel>(w, "lblWarning")->isHidden());
}
