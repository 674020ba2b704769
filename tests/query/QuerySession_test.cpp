// The query pipeline of one connection, without any window: statuses and
// their colours, the outcome, the history, tags, the preview and cancel, on
// SQLite and on the scripted fake database.
#include "query/QuerySession.h"

#include "../db/OdbcMariaDbFixture.h"
#include "FakeDriver.h"
#include "ItemsTable.h"
#include "MariaDbTestServer.h"
#include "PgTestServer.h"
#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "app/AppError.h"
#include "app/AwaitedOperation.h"
#include "app/ProgressRunner.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "query/ConnectionErrors.h"

#include <gtest/gtest.h>
#include <QEventLoop>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

// A progress runner without a window. It waits for an operation until it
// ends, cancelling it after cancelAfterMs when told; one that cannot be
// cancelled is waited for in place.
class WindowlessRunner : public ProgressRunner {
public:
    // Keeps the message instead of showing it, so a test can tell from processMessages whether a
    // substitution began a process run at all.
    void InitProcess(const QString& message) override { processMessages << message; }
    // The answer tells the caller whether to go on. A test sets cancelProcess before it calls
    // run(), so the first call already answers false and the substitution stops there.
    bool Yield() override {
        ++yields;
        return !cancelProcess;
    }
    void Unload() override { ++unloads; }
    // Notes first whether the operation can be cancelled, which tests read back as lastAsync. An
    // operation that cannot be cancelled is waited for on the spot; any other is waited for in a
    // local event loop that its ended signal quits.
    void Await(AwaitedOperation& operation) override {
        lastAsync = operation.cancellable();
        if (!operation.cancellable()) {
            operation.waitInPlace();
            return;
        }
        QEventLoop wait;
        QObject::connect(&operation, &AwaitedOperation::ended, &wait, &QEventLoop::quit);
        // The local loop is also the timer's context: when the operation ends first, the loop
        // object goes on return and the timer with it, so cancel() is not called later through a
        // dangling reference.
        if (cancelAfterMs >= 0)
            QTimer::singleShot(cancelAfterMs, &wait, [&operation] { operation.cancel(); });
        // An operation that has already ended will not signal again, and entering the loop for it
        // would wait for a quit that never comes.
        if (!operation.done())
            wait.exec();
    }

    QStringList processMessages;
    int yields = 0;
    int unloads = 0;
    bool cancelProcess = false;
    // Negative means no cancelling; zero or more is the delay in milliseconds, counted from the
    // start of each wait. It stays in force for later statements until a test sets it back to -1.
    int cancelAfterMs = -1;
    // Holds the answer of the latest awaited operation only, so it has to be read before the next
    // statement runs.
    bool lastAsync = false;
};

// Owns one session together with the runner and the selection it works with. SetUp opens the items
// database; a test that wants another database calls open() again, which replaces the session. The
// helpers run SQL, read the status back and set the rows that tags take their values from.
class QuerySessionTest : public ::testing::Test {
protected:
    void SetUp() override { open(itemsDatabase(testFolder() + QStringLiteral("/session.db"))); }

    // Replaces the whole session, so history, records and signal connections start anew. Signal
    // spies on the session must be made after this call, or they watch the session that was
    // destroyed.
    void open(const QString& cnStr) {
        session = std::make_unique<QuerySession>([this]() -> ProgressRunner& { return runner; });
        session->connection()->setConnectionString(cnStr);
        ASSERT_TRUE(session->OpenConnection());
        // The records shown and the selection, as the window tells them.
        QObject::connect(session.get(), &QuerySession::aboutToSubstitute, session.get(), [this] {
            // Filled anew each time the session is about to substitute, from the records and the
            // selection of that moment. A test can therefore change selection between two runs
            // without telling the session. With no records the source is marked as not shown.
            RecordsTagSource& source = session->tagSource();
            source.setRecordset(session->records());
            source.setShown(session->records() != nullptr);
            source.setSelection(selection);
        });
    }

    // Opens a new database of the private PostgreSQL server, named prefix and
    // the process id.
    void openFreshPostgres(PgServer* pg, const QString& prefix) {
        // The process id keeps test processes running at the same time out of each other's
        // databases. A database left behind by an earlier process with the same id is dropped
        // before the new one is created.
        const QString database = prefix + QString::number(QCoreApplication::applicationPid());
        QString why;
        ASSERT_TRUE(pg->runSql(
            QStringLiteral("DROP DATABASE IF EXISTS %1; CREATE DATABASE %1;").arg(database),
            QStringLiteral("postgres"), &why))
            << why.toStdString();
        // Reached only when the database was made. The ASSERT above leaves just this helper, so
        // callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the test as well.
        open(pg->connectionString(database));
    }

    // True when the SQL ran to its end. A failed statement, a tag error, a declined preview and a
    // cancel all give false, so tests tell them apart by the status, the prompts and
    // lastOutcome().
    bool run(const QString& sql, bool preview = false) {
        return session->DoQueryTags(sql, preview, -1);
    }
    QString status() const { return session->status().text; }
    // The status without its time prefix, one line each.
    QStringList statusLines() const {
        // Cuts behind the first \"]  \", three characters long, so the status must carry its time
        // prefix. Later brackets, as in \"[Interrupted]\", stay in the text. An error message with
        // line breaks of its own gives more lines than there are statements.
        const QString text = status();
        return text.mid(text.indexOf(QLatin1String("]  ")) + 3).split(QStringLiteral("\r\n"));
    }
    // A script of five statements on its own lines, then one that fails
    // with one behind it that must not run: every statement's outcome is
    // listed, the last records stay shown, and each statement that returned
    // records is remembered. createdCompletes: the database gives CREATE no
    // count of records.
    void checkScript(const QString& failing, bool createdCompletes);
    // The colour has red in its lowest byte and blue in the third: 0xBF0000 is a blue of 191 and
    // 0x0000BF a red of 191.
    quint32 background() const { return session->status().background; }
    // Selects records (by bookmark, in selection order) for the next substitutions.
    void select(QList<TagBookmark> rows) { selection = std::move(rows); }

    // Declared before session and so destroyed after it: the session holds a callback that hands
    // out this runner.
    WindowlessRunner runner;
    std::unique_ptr<QuerySession> session;
    // Bookmarks count from 0 in the order of the records shown, so with the items ordered by id,
    // {2, 0} stands for ids 3 and 1.
    QList<TagBookmark> selection;
};

}  // namespace

TEST_F(QuerySessionTest, OpeningReadsTheThreadingModelAndTheCatalogs) {
    EXPECT_TRUE(session->asyncCapable());
    EXPECT_EQ(session->catalogNames(), QStringList{QStringLiteral("main")});
    // A new session starts read-only; tests about editable records have to switch this off before
    // they run their SQL.
    EXPECT_TRUE(session->readOnly());
    EXPECT_TRUE(session->propertiesText().contains(
        QStringLiteral("Data Source Object Threading Model=1\r\n")));
}

// A driver that cannot run statements asynchronously: the statement is
// waited for in place, and shows its records as any other.
TEST_F(QuerySessionTest, ADriverWithoutAsynchronousExecutionIsWaitedForInPlace) {
    // The driver is prepared before open(), because asyncCapable() is expected to give the right
    // answer as soon as the connection is open.
    fakeDriver().reset();
    fakeDriver().setAsyncExecution(false);
    open(fakeConnectionString());
    EXPECT_FALSE(session->asyncCapable());
    FakeAnswer answer;
    answer.columns = QStringList{QStringLiteral("n")};
    answer.rows = {QVariantList{1}, QVariantList{2}};
    fakeDriver().queueAnswer(QStringLiteral("SELECT n"), answer);
    ASSERT_TRUE(run(QStringLiteral("SELECT n")));
    // False shows that the runner took the branch that waits in place, without an event loop.
    EXPECT_FALSE(runner.lastAsync);
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  2 record(s)."))) << status().toStdString();
    EXPECT_EQ(session->history().count(), 1);
}

TEST_F(QuerySessionTest, SelectShowsItsCountOnBlueAndIsRemembered) {
    QList<db::Recordset*> shown;
    QObject::connect(session.get(), &QuerySession::recordsShown, session.get(),
                     [&shown](db::Recordset* rs) { shown << rs; });
    QSignalSpy detached(session.get(), &QuerySession::resultsDetached);
    QSignalSpy elapsed(session.get(), &QuerySession::elapsedShown);
    ASSERT_TRUE(run(QStringLiteral("SELECT * FROM items ORDER BY id")));
    // Only the end of the status is compared, since its beginning holds a time that differs from
    // run to run.
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  3 record(s)."))) << status().toStdString();
    EXPECT_EQ(background(), 0xBF0000u);  // RGB(0, 0, 191)
    EXPECT_EQ(detached.count(), 1);
    ASSERT_EQ(shown.count(), 1);
    // The signal passes on the same recordset the session keeps, not another one with equal
    // records.
    EXPECT_EQ(shown.at(0), session->records());
    EXPECT_EQ(elapsed.count(), 1);
    ASSERT_NE(session->records(), nullptr);
    EXPECT_EQ(session->records()->recordCount(), 3);
    EXPECT_TRUE(session->uniqueRows());  // read-only: never a warning
    EXPECT_EQ(session->history().count(), 1);
    EXPECT_EQ(session->history().current().recordCount, 3);
    EXPECT_TRUE(session->lastOutcome().completed);
    EXPECT_FALSE(session->lastOutcome().interrupted);
    EXPECT_EQ(session->lastOutcome().errorCount, 0);
    EXPECT_TRUE(runner.lastAsync);

    // No rows is still a result: 0 records, recorded.
    ASSERT_TRUE(run(QStringLiteral("SELECT id FROM items WHERE id < 0")));
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  0 record(s)."))) << status().toStdString();
    EXPECT_EQ(session->history().count(), 2);
    EXPECT_EQ(session->history().current().recordCount, 0);
}

TEST_F(QuerySessionTest, StatementsWithoutRecordsReportTheirCountAndAreNotRemembered) {
    ASSERT_TRUE(run(QStringLiteral("SELECT * FROM items")));
    // Made after the SELECT above, whose own recordsShown must not be counted; the expected total
    // at the end is 0.
    QSignalSpy shown(session.get(), &QuerySession::recordsShown);
    struct Case {
        const char* sql;
        const char* status;
        quint32 colour;
    };
    const Case cases[] = {
        {"UPDATE items SET price = 3", "3 record(s) affected.", 0x00BF00u},  // RGB(0, 191, 0)
        {"DELETE FROM items WHERE id < 0", "0 record(s) affected.", 0x00BF00u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        ASSERT_TRUE(run(QString::fromLatin1(c.sql)));
        EXPECT_TRUE(status().endsWith(QStringLiteral("]  ") + QString::fromLatin1(c.status)))
            << status().toStdString();
        EXPECT_EQ(background(), c.colour);
        // The records of the SELECT before the loop are gone once a statement without records has
        // run, while its history entry stays: the count remains 1.
        EXPECT_EQ(session->records(), nullptr);
        EXPECT_EQ(session->history().count(), 1);
    }
    // From the DELETE that matched no row. A count of 0 is a known count and differs from the -1
    // of a statement that gives none, which reads \"Execution completed.\"
    EXPECT_EQ(session->lastOutcome().recordsAffected, 0);
    EXPECT_EQ(shown.count(), 0);
}

TEST_F(QuerySessionTest, AStatementWithoutACountCompletes) {
    fakeDriver().reset();
    open(fakeConnectionString());
    // The fake database answers -1 affected and no records by default.
    ASSERT_TRUE(run(QStringLiteral("CREATE TABLE t(x)")));
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  Execution completed.")))
        << status().toStdString();
    EXPECT_EQ(background(), 0x007F00u);  // RGB(0, 127, 0)
    EXPECT_EQ(session->history().count(), 0);
}

TEST_F(QuerySessionTest, AFailingStatementShowsItsErrorAndChangesNoHistory) {
    ASSERT_TRUE(run(QStringLiteral("SELECT * FROM items")));
    // Made after the successful run, so the single status counted below is that of the failure.
    QSignalSpy statuses(session.get(), &QuerySession::statusChanged);
    EXPECT_FALSE(run(QStringLiteral("SELECT * FROM no_such_table")));
    EXPECT_TRUE(status().contains(QStringLiteral("no such table"))) << status().toStdString();
    EXPECT_EQ(background(), 0x0000BFu);  // RGB(191, 0, 0)
    ASSERT_EQ(statuses.count(), 1);
    EXPECT_TRUE(statuses.at(0).at(0).toBool());  // expanded
    // Whether the errors button shows depends on what the connection lists, so the expected value
    // is taken from there instead of being fixed.
    EXPECT_EQ(statuses.at(0).at(1).toBool(), !session->connection()->errors().isEmpty());
    EXPECT_EQ(session->records(), nullptr);
    EXPECT_EQ(session->history().count(), 1);
    EXPECT_TRUE(session->lastOutcome().failed);
    EXPECT_FALSE(session->lastOutcome().completed);
}

TEST_F(QuerySessionTest, WarningsAreCountedAndAppended) {
    fakeDriver().reset();
    open(fakeConnectionString());
    FakeAnswer answer;
    answer.columns = QStringList{QStringLiteral("n")};
    answer.rows = {QVariantList{1}};
    answer.warnings = QStringList{QStringLiteral("w1"), QStringLiteral("w2")};
    // The answer is queued for exactly this SQL text; a statement with no answer queued gets the
    // default one, without records.
    fakeDriver().queueAnswer(QStringLiteral("SELECT 1"), answer);
    QSignalSpy statuses(session.get(), &QuerySession::statusChanged);
    ASSERT_TRUE(run(QStringLiteral("SELECT 1")));
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  1 record(s). [2 error(s) occurred]")))
        << status().toStdString();
    // The warnings put full red over the blue of a result with records: 0xBF0000 | 0x0000FF is
    // 0xBF00FF.
    EXPECT_EQ(background(), 0xBF0000u | 0x0000FFu);
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_TRUE(statuses.last().at(0).toBool());  // expanded
    EXPECT_TRUE(statuses.last().at(1).toBool());  // errors button
    EXPECT_EQ(session->lastOutcome().errorCount, 2);
    EXPECT_EQ(session->errorsText(), QStringLiteral("w1\r\nw2\r\n"));
}

TEST_F(QuerySessionTest, OnlyErrorsThatAreNotMissingInterfacesAreReported) {
    struct Case {
        QList<qint32> numbers;
        int count;
        const char* text;
    };
    // In the last case three errors are described as e0, e1 and e2. The middle one has the number
    // left out of reports, so the count is 2 and the text skips e1. A list with nothing else in it
    // counts as no errors at all.
    const Case cases[] = {
        {{}, 0, ""},
        {{kErrorNotSupported}, 0, ""},
        {{1, kErrorNotSupported, db::errorNumberFor(5)}, 2, "e0\r\ne2\r\n"},
    };
    for (const Case& c : cases) {
        QList<db::DbError> errors;
        for (qint32 number : c.numbers) {
            db::DbError e;
            e.number = number;
            // The size before the append numbers the descriptions by place, so the expected text
            // shows which errors were kept and in which order.
            e.description = QStringLiteral("e%1").arg(errors.size());
            errors.append(e);
        }
        EXPECT_EQ(ReportedErrorCount(errors), c.count);
        EXPECT_EQ(ReportedErrorsText(errors), QString::fromLatin1(c.text));
    }
}

TEST_F(QuerySessionTest, OnlySqlWithTagsShowsTheProcessRun) {
    // The '<' inside the string literal begins no tag, so no process run is started and tagKinds
    // stays 0.
    ASSERT_TRUE(run(QStringLiteral("SELECT * FROM items WHERE name <> '<'")));
    EXPECT_TRUE(runner.processMessages.isEmpty());
    EXPECT_EQ(runner.unloads, 0);
    EXPECT_FALSE(session->history().current().tagKinds);
    select({0});
    ASSERT_TRUE(run(QStringLiteral("SELECT * FROM items WHERE id = <%=id%>")));
    EXPECT_EQ(runner.processMessages, QStringList{QStringLiteral("Preprocessing SQL...")});
    EXPECT_EQ(runner.unloads, 1);
    // Bookmark 0 is the record with id 1, whose value replaced the tag. The history keeps the SQL
    // as the database received it.
    EXPECT_EQ(session->history().current().executedSql,
              QStringLiteral("SELECT * FROM items WHERE id = 1"));
    EXPECT_EQ(session->history().current().tagKinds, 1u);
}

TEST_F(QuerySessionTest, TagErrorsWarnAndChangeNothing) {
    ASSERT_TRUE(run(QStringLiteral("SELECT * FROM items")));
    // The whole status is compared later, time prefix included, to show that the failed
    // substitution wrote no new one.
    const QString before = status();
    QSignalSpy detached(session.get(), &QuerySession::resultsDetached);
    EXPECT_FALSE(run(QStringLiteral("SELECT * FROM items WHERE id = <%?nothing%>")));
    ASSERT_FALSE(scripted().prompts().empty());
    EXPECT_EQ(scripted().last().text, QStringLiteral("Undefined tag: 'nothing'"));
    EXPECT_EQ(scripted().last().helpContext, 9200);
    // The mask keeps only the bits from 0x10 to 0x80, so the other style bits do not matter; 48 is
    // 0x30.
    EXPECT_EQ(scripted().last().style & 0xF0, 48);  // exclamation
    EXPECT_EQ(runner.unloads, 1);                   // the process run ends after the error too
    EXPECT_EQ(status(), before);
    // Substitution comes before the old results are let go, which is why a wrong tag leaves the
    // earlier records, status and history in place.
    EXPECT_EQ(detached.count(), 0);
    EXPECT_NE(session->records(), nullptr);
    EXPECT_EQ(session->history().count(), 1);
}

TEST_F(QuerySessionTest, ACancelledSubstitutionRunsNothing) {
    ASSERT_TRUE(run(QStringLiteral("SELECT id, name FROM items ORDER BY id")));
    select({0, 1, 2});
    // Set only after the first SELECT. The next substitution gets false when it yields, and its
    // SQL does not reach the database.
    runner.cancelProcess = true;
    EXPECT_FALSE(run(QStringLiteral("SELECT * FROM items WHERE id IN {%=id%}")));
    ASSERT_FALSE(scripted().prompts().empty());
    EXPECT_EQ(scripted().last().text, QStringLiteral("Cancelled."));
    EXPECT_EQ(session->history().count(), 1);
}

TEST_F(QuerySessionTest, RecordTagsTakeTheSelectionInItsOrderAndThePreviewCanDecline) {
    ASSERT_TRUE(run(QStringLiteral("SELECT id, name FROM items ORDER BY id")));
    select({2, 0});
    // The two tags read from different places. {%=id%} lists the selected rows in selection order,
    // giving (3, 1), while <*=name*> takes the current record. The position is set to the first
    // record, 'apple', which is not the first one selected, so a mix-up would show.
    session->records()->setAbsolutePosition(0);
    scripted().answerShowText(false);
    const QString before = status();
    EXPECT_FALSE(
        run(QStringLiteral("SELECT * FROM items WHERE id IN {%=id%} AND name <> <*=name*>"), true));
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::ShowText).size(), 1u);
    const auto preview = scripted().prompts(ScriptedPrompter::Kind::ShowText)[0];
    EXPECT_EQ(preview.text,
              QStringLiteral("SELECT * FROM items WHERE id IN (3, 1) AND name <> 'apple'"));
    EXPECT_EQ(preview.helpContext, 8405);
    EXPECT_TRUE(preview.editable);
    EXPECT_EQ(preview.filter, QStringLiteral("SQL Files (*.sql)|*.sql"));
    // Declining changes nothing.
    EXPECT_EQ(session->history().count(), 1);
    EXPECT_EQ(status(), before);
    EXPECT_NE(session->records(), nullptr);
}

TEST_F(QuerySessionTest, TheTextEditedInThePreviewIsWhatRunsAndIsRemembered) {
    scripted().answerShowText(true, QStringLiteral("SELECT name FROM items WHERE id = 2"));
    ASSERT_TRUE(run(QStringLiteral("SELECT name FROM items"), true));
    EXPECT_EQ(session->records()->recordCount(), 1);
    EXPECT_EQ(session->history().current().executedSql,
              QStringLiteral("SELECT name FROM items WHERE id = 2"));
    // The history keeps both texts: the one given to run() as the tagged SQL, and the one edited
    // in the preview as the executed SQL.
    EXPECT_EQ(session->history().current().taggedSql, QStringLiteral("SELECT name FROM items"));
}

TEST_F(QuerySessionTest, HistoryOfThirtyThreeStatementsAndItsMoves) {
    QSignalSpy changes(session.get(), &QuerySession::historyChanged);
    for (int n = 1; n <= 33; ++n)
        ASSERT_TRUE(run(QStringLiteral("SELECT %1 AS n").arg(n)));
    EXPECT_EQ(changes.count(), 33);
    // The history holds 32 entries. The 33rd pushes out the oldest, so entry 0 is now \"SELECT 2
    // AS n\".
    EXPECT_EQ(session->history().count(), 32);
    EXPECT_EQ(session->history().at(0).executedSql, QStringLiteral("SELECT 2 AS n"));
    int backs = 0;
    // From position 31 it takes 31 steps to reach 0. The limit of 40 only ends the loop should
    // Back never become disabled.
    while (session->history().buttons().backEnabled && backs < 40) {
        // The first argument is the step: -1 back, 0 the current entry again, 1 forward. The
        // second asks for the tags to be substituted anew, the third for the preview.
        session->GoHistory(-1, false, false);
        ++backs;
    }
    EXPECT_EQ(backs, 31);
    EXPECT_EQ(session->history().position(), 0);
    // Entry 0 is \"SELECT 2 AS n\", so forward leads to entry 1, which is \"SELECT 3 AS n\".
    EXPECT_EQ(*session->history().buttons().forwardTooltip,
              QStringLiteral("Forward to 1 record(s) of: SELECT 3 AS n"));

    // A new statement after Back drops the later entries.
    ASSERT_TRUE(run(QStringLiteral("SELECT 'new'")));
    // The run began at position 0, so entry 0 stays, the 31 entries after it go and the new one
    // takes position 1.
    EXPECT_EQ(session->history().count(), 2);
    EXPECT_EQ(session->history().position(), 1);
    // The same statement twice is one entry.
    ASSERT_TRUE(run(QStringLiteral("SELECT 'new'")));
    EXPECT_EQ(session->history().count(), 2);

    // A re-query with the preview shows the executed SQL; declining changes nothing.
    scripted().answerShowText(false);
    const QString before = status();
    session->GoHistory(0, false, true);
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::ShowText).size(), 1u);
    EXPECT_EQ(scripted().last().text, QStringLiteral("SELECT 'new'"));
    EXPECT_EQ(status(), before);

    // A re-run that fails leaves the position where it was.
    ASSERT_TRUE(run(QStringLiteral("SELECT * FROM items")));
    // A statement without records leaves the history alone, so the current entry is still the
    // SELECT on the table just dropped. Running it again must therefore fail, at position 2 behind
    // \"SELECT 2 AS n\" and \"SELECT 'new'\".
    ASSERT_TRUE(run(QStringLiteral("DROP TABLE items")));
    session->GoHistory(0, false, false);
    EXPECT_TRUE(session->lastOutcome().failed);
    EXPECT_EQ(session->history().position(), 2);
}

TEST_F(QuerySessionTest, ResubstitutionTakesTheNewSelection) {
    ASSERT_TRUE(run(QStringLiteral("SELECT id, name FROM items ORDER BY id")));
    select({0});
    ASSERT_TRUE(run(QStringLiteral("SELECT id, name FROM items WHERE id IN {%=id%}")));
    EXPECT_EQ(session->history().current().executedSql,
              QStringLiteral("SELECT id, name FROM items WHERE id IN (1)"));
    EXPECT_TRUE(session->history().buttons().requeryTagsVisible);
    // Back to the full list, two other rows, forward resubstituting.
    session->GoHistory(-1, false, false);
    // Going back ran the full list again. The next selection counts in these three records, so {1,
    // 2} means ids 2 and 3.
    ASSERT_EQ(session->records()->recordCount(), 3);
    select({1, 2});
    ASSERT_TRUE(session->history().buttons().forwardTagsVisible);
    session->GoHistory(1, true, false);
    EXPECT_EQ(session->history().position(), 1);
    EXPECT_EQ(session->history().current().executedSql,
              QStringLiteral("SELECT id, name FROM items WHERE id IN (2, 3)"));
    // The tagged text survives the resubstitution, so the same entry can take yet another
    // selection later.
    EXPECT_EQ(session->history().current().taggedSql,
              QStringLiteral("SELECT id, name FROM items WHERE id IN {%=id%}"));
    EXPECT_EQ(session->history().current().recordCount, 2);
    // The entry at position 1 was rewritten in place with its new SQL and count; nothing was
    // added.
    EXPECT_EQ(session->history().count(), 2);
}

TEST_F(QuerySessionTest, CancelBeforeRecordsArriveShowsExecutionCancelled) {
    fakeDriver().reset();
    open(fakeConnectionString());
    FakeAnswer slow;
    // The answer takes 20 seconds and the cancel comes after 50 ms, so no record can arrive first.
    slow.delayMs = 20000;
    slow.columns = QStringList{QStringLiteral("n")};
    slow.rows = {QVariantList{1}};
    fakeDriver().queueAnswer(QStringLiteral("SELECT slowly"), slow);
    runner.cancelAfterMs = 50;
    EXPECT_FALSE(run(QStringLiteral("SELECT slowly")));
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  Execution cancelled.")))
        << status().toStdString();
    EXPECT_EQ(background(), 0x00007Fu);  // RGB(127, 0, 0)
    EXPECT_TRUE(session->lastOutcome().interrupted);
    EXPECT_EQ(session->records(), nullptr);
    EXPECT_EQ(session->history().count(), 0);
    EXPECT_GE(fakeDriver().cancelCount(), 1);
    // Cancelling a running statement is told by the status alone, whereas cancelling a
    // substitution brings up a prompt.
    EXPECT_TRUE(scripted().prompts().empty());
    // The connection stays usable.
    runner.cancelAfterMs = -1;
    EXPECT_TRUE(run(QStringLiteral("SELECT 2")));
}

TEST_F(QuerySessionTest, CancelDuringTheFetchKeepsTheRowsSoFar) {
    // Twenty million generated rows are meant to outlast the 300 ms. How many arrive by then
    // depends on the machine, so both outcomes are accepted below: some rows kept, or none at all.
    runner.cancelAfterMs = 300;
    EXPECT_FALSE(run(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n LIMIT 20000000) "
        "SELECT i, 'row ' || i FROM n")));
    EXPECT_TRUE(session->lastOutcome().interrupted);
    // Rows that arrived stay shown and remembered; none is a cancelled execution.
    if (session->records()) {
        EXPECT_TRUE(status().endsWith(QStringLiteral(" record(s). [Interrupted]")))
            << status().toStdString();
        EXPECT_EQ(background(), 0xBF007Fu);  // blue with RGB(127, 0, 0) ORed in
        EXPECT_LT(session->records()->recordCount(), 20000000);
        EXPECT_EQ(session->history().count(), 1);
    } else {
        EXPECT_TRUE(status().endsWith(QStringLiteral("]  Execution cancelled.")))
            << status().toStdString();
    }
}

TEST_F(QuerySessionTest, EditableRecordsWithoutAKeyAreNotUnique) {
    session->setReadOnly(false);
    struct Case {
        const char* sql;
        bool unique;
    };
    // Rows count as unique when they can be told apart by a key. The second query leaves out id;
    // the third has it, but returns each id twice, so the presence of the column is not enough.
    const Case cases[] = {
        {"SELECT id, name FROM items", true},
        {"SELECT name FROM items", false},
        {"SELECT id, name FROM items UNION ALL SELECT id, name FROM items", false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(run(QString::fromLatin1(c.sql))) << c.sql;
        EXPECT_EQ(session->uniqueRows(), c.unique) << c.sql;
        EXPECT_EQ(session->records()->lockType(), db::Recordset::adLockOptimistic);
    }
    // Read-only records are never flagged.
    session->setReadOnly(true);
    ASSERT_TRUE(run(QStringLiteral("SELECT name FROM items")));
    // The same SQL was flagged as not unique above; with the read-only lock there is nothing to
    // write back and so nothing to warn about.
    EXPECT_TRUE(session->uniqueRows());
    EXPECT_EQ(session->records()->lockType(), db::Recordset::adLockReadOnly);
}

TEST_F(QuerySessionTest, RecordsOfAViewWithoutAKeyStayReadOnlyAndTheStatusSaysWhy) {
    run(QStringLiteral("CREATE VIEW names AS SELECT name FROM items"));
    run(QStringLiteral("CREATE VIEW keyed AS SELECT id, name FROM items"));
    // Without this the records would be read-only by the lock, and the status would not give the
    // view as the reason.
    session->setReadOnly(false);
    const QString why = QStringLiteral(
        "Read-only: the records come from the view 'names', which has no key to "
        "write them back by.");
    ASSERT_TRUE(run(QStringLiteral("SELECT * FROM names")));
    // The session itself allows editing here, so it is the view without a key that makes the
    // records read-only.
    EXPECT_FALSE(session->editable());
    EXPECT_TRUE(session->uniqueRows());  // read-only: no warning
    EXPECT_TRUE(status().endsWith(QStringLiteral("3 record(s). ") + why)) << status().toStdString();
    // Run without the dialog, the same.
    QSignalSpy ended(session.get(), &QuerySession::runEnded);
    // This call returns before the statement has ended, so the spy on runEnded is made first and
    // the result is read only after the signal.
    session->StartStatement(QStringLiteral("SELECT name FROM names"),
                            QStringLiteral("SELECT name FROM names"), 0);
    ASSERT_TRUE(waitUntil([&ended] { return ended.count() == 1; }));
    EXPECT_FALSE(session->editable());
    EXPECT_TRUE(status().endsWith(why)) << status().toStdString();
    // With the key in view, and read-only by the lock, nothing is said.
    ASSERT_TRUE(run(QStringLiteral("SELECT * FROM keyed")));
    EXPECT_TRUE(session->editable());
    EXPECT_TRUE(session->uniqueRows());
    EXPECT_FALSE(status().contains(QStringLiteral("Read-only"))) << status().toStdString();
    session->setReadOnly(true);
    ASSERT_TRUE(run(QStringLiteral("SELECT * FROM names")));
    EXPECT_FALSE(session->editable());
    EXPECT_FALSE(status().contains(QStringLiteral("Read-only"))) << status().toStdString();
}

TEST_F(QuerySessionTest, DroppingTheRecordsDetachesThem) {
    ASSERT_TRUE(run(QStringLiteral("SELECT * FROM items")));
    QSignalSpy detached(session.get(), &QuerySession::resultsDetached);
    session->dropRecords();
    EXPECT_EQ(detached.count(), 1);
    EXPECT_EQ(session->records(), nullptr);
    // Dropping the records leaves their history entry, so the statement can still be run again
    // from there.
    EXPECT_EQ(session->history().count(), 1);
}

// The server ends the session (as a restart does): the status says the
// connection was lost and offers Re-connect, which brings it back.
TEST_F(QuerySessionTest, ALostConnectionIsSaidInWordsAndReconnectBringsItBack) {
    DORVEX_SHARED_PG(pg);
    ASSERT_NO_FATAL_FAILURE(openFreshPostgres(pg, QStringLiteral("lost_")));
    QString why;
    ASSERT_TRUE(run(QStringLiteral("SELECT pg_backend_pid()")));
    // The process id of the server process behind this very session, which is needed to end it
    // from another connection.
    const qint64 backend = session->records()->fields().item(0).value().toLongLong();
    // Sent over a separate connection to the \"postgres\" database, since the session under test
    // is the one being ended.
    ASSERT_TRUE(pg->runSql(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(backend),
                           QStringLiteral("postgres"), &why))
        << why.toStdString();
    // A query that fails leaves out empty, which does not equal \"0\", so the backend counts as
    // still there and the loop asks again.
    const auto gone = [&] {
        QString out;
        pg->runSql(
            QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(backend),
            QStringLiteral("postgres"), nullptr, &out);
        return out.trimmed() == QLatin1String("0");
    };
    // pg_terminate_backend only signals the process and can return before it has ended. The loop
    // waits up to 100 times 50 ms, 5 seconds, because a statement sent too early could still be
    // answered by the old backend.
    for (int i = 0; i < 100 && !gone(); ++i)
        QThread::msleep(50);

    // Both the first statement after the loss and the next one say so.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_FALSE(run(QStringLiteral("SELECT 1")));
        EXPECT_TRUE(session->lastOutcome().failed);
        EXPECT_TRUE(session->lastOutcome().connectionLost);
        EXPECT_TRUE(status().contains(QLatin1String("The connection to the server was lost")))
            << status().toStdString();
        EXPECT_TRUE(status().contains(QLatin1String("Re-connect"))) << status().toStdString();
    }

    // Re-connect: close and open again.
    session->dropRecords();
    session->connection()->close();
    // The same session and connection object are opened again with the connection string they
    // already have.
    ASSERT_TRUE(session->OpenConnection());
    EXPECT_TRUE(run(QStringLiteral("SELECT 1")));
    // An error of the statement itself is no lost connection.
    EXPECT_FALSE(run(QStringLiteral("SELECT * FROM no_such_table")));
    EXPECT_FALSE(session->lastOutcome().connectionLost);
    EXPECT_FALSE(status().contains(QLatin1String("connection to the server was lost")));
}

// Needs a session with an empty history and a database without zz_probe, since it creates that
// table and counts history entries from zero. Each caller runs it once on a newly opened session.
void QuerySessionTest::checkScript(const QString& failing, bool createdCompletes) {
    ASSERT_TRUE(
        run(QStringLiteral("SELECT 1 AS a;\n"
                           "CREATE TABLE zz_probe(x INT);\n"
                           "INSERT INTO zz_probe VALUES (1);\n"
                           "INSERT INTO zz_probe VALUES (2); -- two\n"
                           "\n"
                           "SELECT x FROM zz_probe ORDER BY x")));
    const QStringList lines = statusLines();
    ASSERT_EQ(lines.size(), 5) << status().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Statement 1 (line 1): 1 record(s)."));
    EXPECT_EQ(lines[1], createdCompletes
                            ? QStringLiteral("Statement 2 (line 2): Execution completed.")
                            : QStringLiteral("Statement 2 (line 2): 0 record(s) affected."));
    EXPECT_EQ(lines[2], QStringLiteral("Statement 3 (line 3): 1 record(s) affected."));
    EXPECT_EQ(lines[3], QStringLiteral("Statement 4 (line 4): 1 record(s) affected."));
    EXPECT_EQ(lines[4], QStringLiteral("Statement 5 (line 6): 2 record(s)."));
    EXPECT_EQ(background(), 0xBF0000u);  // the last one's colour
    ASSERT_NE(session->records(), nullptr);
    EXPECT_EQ(session->records()->recordCount(), 2);
    // Of the five statements only the two SELECTs returned records, so only they are remembered,
    // each without its ';' and not as one whole script.
    ASSERT_EQ(session->history().count(), 2);
    EXPECT_EQ(session->history().at(0).executedSql, QStringLiteral("SELECT 1 AS a"));
    EXPECT_EQ(session->history().current().executedSql,
              QStringLiteral("SELECT x FROM zz_probe ORDER BY x"));
    EXPECT_EQ(session->history().current().recordCount, 2);

    // The failing statement stops the script; what follows it never ran.
    EXPECT_FALSE(run(QStringLiteral("INSERT INTO zz_probe VALUES (3);\n") + failing +
                     QStringLiteral(";\nINSERT INTO zz_probe VALUES (4)")));
    const QStringList failed = statusLines();
    // At least two, because the database's error message may itself contain line breaks and be
    // split further.
    ASSERT_GE(failed.size(), 2) << status().toStdString();
    EXPECT_EQ(failed[0], QStringLiteral("Statement 1 (line 1): 1 record(s) affected."));
    EXPECT_TRUE(failed[1].startsWith(QStringLiteral("Statement 2 (line 2): ")))
        << status().toStdString();
    EXPECT_FALSE(status().contains(QStringLiteral("Statement 3")));
    EXPECT_EQ(background(), 0x0000BFu);
    EXPECT_TRUE(session->lastOutcome().failed);
    // Like any new run, its first statement took the records shown before.
    EXPECT_EQ(session->records(), nullptr);
    ASSERT_TRUE(run(QStringLiteral("SELECT x FROM zz_probe ORDER BY x")));
    // Rows 1 and 2 come from the first script and 3 from the statement before the failure, which
    // is not undone. A fourth row would mean that the script had gone on.
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  3 record(s)."))) << status().toStdString();
}

TEST_F(QuerySessionTest, AScriptRunsEachStatementInTurnOnSqlite) {
    checkScript(QStringLiteral("INSERT INTO no_such_table VALUES (1)"), true);
}

TEST_F(QuerySessionTest, AScriptRunsEachStatementInTurnOnPostgres) {
    DORVEX_SHARED_PG(pg);
    ASSERT_NO_FATAL_FAILURE(openFreshPostgres(pg, QStringLiteral("script_")));
    checkScript(QStringLiteral("INSERT INTO no_such_table VALUES (1)"), true);
}

TEST_F(QuerySessionTest, AScriptRunsEachStatementInTurnOnMariaDb) {
    DORVEX_SHARED_MARIADB(server);
    const QString database = QStringLiteral("script_%1").arg(QCoreApplication::applicationPid());
    QString why;
    ASSERT_TRUE(server->runSql(
        QStringLiteral("DROP DATABASE IF EXISTS %1; CREATE DATABASE %1").arg(database), {}, &why))
        << why.toStdString();
    open(OdbcMariaDbFixture::connectionString(server, database));
    // False because here CREATE TABLE reports 0 records affected instead of giving no count.
    checkScript(QStringLiteral("INSERT INTO no_such_table VALUES (1)"), false);
}

// Each statement goes to the database alone, without its ';'; a text of one
// statement goes as it stands.
TEST_F(QuerySessionTest, TheDatabaseIsGivenOneStatementAtATime) {
    fakeDriver().reset();
    open(fakeConnectionString());
    // The quoted ';' separates nothing, so this is a single statement and keeps its final ';' on
    // the way to the database.
    ASSERT_TRUE(run(QStringLiteral("SELECT 'a;b';")));
    // The comments and the empty statement between the two ';' are not sent, so just two
    // statements reach the driver.
    ASSERT_TRUE(run(QStringLiteral("UPDATE t SET v = 1; -- one\nDELETE FROM t;;\n/* end */")));
    EXPECT_EQ(fakeDriver().executed(),
              (QStringList{QStringLiteral("SELECT 'a;b';"), QStringLiteral("UPDATE t SET v = 1"),
                           QStringLiteral("DELETE FROM t")}));
}

// Run on every connection at once, a script runs its statements in turn
// too, and its end is reported once.
TEST_F(QuerySessionTest, AStartedScriptRunsEachStatementInTurn) {
    QSignalSpy ended(session.get(), &QuerySession::runEnded);
    session->StartStatement(QStringLiteral("SELECT * FROM items;\nUPDATE items SET price = 1;\n"
                                           "SELECT * FROM no_such_table;\nDELETE FROM items"),
                            QString(), 0);
    ASSERT_TRUE(ended.wait(10000));
    // Lets a second runEnded that might still be queued arrive before the signals are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(ended.count(), 1);
    const QStringList lines = statusLines();
    ASSERT_EQ(lines.size(), 3) << status().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Statement 1 (line 1): 3 record(s)."));
    EXPECT_EQ(lines[1], QStringLiteral("Statement 2 (line 2): 3 record(s) affected."));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Statement 3 (line 3): ")));
    EXPECT_TRUE(session->lastOutcome().failed);
    // The records of the first SELECT stay shown although the UPDATE returned none and the third
    // statement failed.
    ASSERT_NE(session->records(), nullptr);
    EXPECT_EQ(session->records()->recordCount(), 3);
    ASSERT_TRUE(run(QStringLiteral("SELECT * FROM items")));
    // Still three records: the DELETE after the failing statement did not run.
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  3 record(s)."))) << status().toStdString();
}

// The ';' inside a trigger's body end none of the script's statements.
TEST_F(QuerySessionTest, ATriggerBodyStaysInItsStatement) {
    ASSERT_TRUE(
        run(QStringLiteral("CREATE TABLE zz_log(x INT);\n"
                           "CREATE TRIGGER zz_tr AFTER UPDATE ON items BEGIN\n"
                           "  INSERT INTO zz_log VALUES (1);\n"
                           "  INSERT INTO zz_log VALUES (2);\n"
                           "END;\n"
                           "UPDATE items SET price = 2;\n"
                           "SELECT * FROM zz_log")));
    const QStringList lines = statusLines();
    // Four statements: the table, the trigger with the three ';' of its body and END, the UPDATE
    // and the SELECT.
    ASSERT_EQ(lines.size(), 4) << status().toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("Statement 2 (line 2): Execution completed."));
    EXPECT_EQ(lines[3], QStringLiteral("Statement 4 (line 7): 6 record(s)."));
    // Alone, it runs as it stands.
    ASSERT_TRUE(
        run(QStringLiteral("CREATE TRIGGER zz_tr2 AFTER DELETE ON items BEGIN "
                           "DELETE FROM zz_log; END;")));
    EXPECT_TRUE(status().endsWith(QStringLiteral("]  Execution completed.")))
        << status().toStdString();
}
