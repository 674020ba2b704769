// Recordset behaviour that does not depend on the driver, on SQLite files.
#include "db/Recordset.h"
#include "SqliteFiles.h"
#include "TestSupport.h"
#include "app/AppError.h"
#include "db/ColumnStore.h"
#include "db/Connection.h"

#include <gtest/gtest.h>

namespace {

// Gives the tests an open connection to a SQLite file with a four-row table t, and reaches the
// records in two ways. Connection::execute returns read-only recordsets, while editable() opens
// one whose fields can be changed. An edit stays pending in the recordset until update() or a move
// to another record writes it, and cancelUpdate() drops it. Tests often check the outcome with a
// second query on the same connection, so that they see the database and not the recordset's own
// copy. Asynchronous opens need waitUntil before their state can be tested.
class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        cn = std::make_unique<db::Connection>();
        cn->setConnectionString(sqliteString(testFolder() + QStringLiteral("/r.db")));
        cn->open();
        cn->execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, n REAL)"));
        // The values of n run against the order of id and include a NULL, so a sort by n cannot be
        // mistaken for the fetched order.
        cn->execute(QStringLiteral(
            "INSERT INTO t VALUES (1, 'a', 3), (2, 'b', 1), (3, 'c', 2), (4, 'd', NULL)"));
    }

    // Source, connection and lock type are set before open(). The recordset gets a plain pointer,
    // so the connection stays owned by the fixture.
    std::unique_ptr<db::Recordset> editable(const QString& sql) {
        auto rs = std::make_unique<db::Recordset>();
        rs->setSource(sql);
        rs->setActiveConnection(cn.get());
        rs->setLockType(db::Recordset::adLockOptimistic);
        rs->open();
        return rs;
    }

    // Held by pointer so that a test can destroy the connection while a recordset still refers to
    // it.
    std::unique_ptr<db::Connection> cn;
};

// Reads the first field of the records in their current order. It leaves the recordset past the
// end, so callers must position it again before they use the current record.
QString ids(db::Recordset& rs) {
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << rs.fields().item(0).value().toString();
    return out.join(QLatin1Char(','));
}

}  // namespace

TEST_F(RecordsetTest, EmptyResultIsBothBofAndEof) {
    auto rs = cn->execute(QStringLiteral("SELECT * FROM t WHERE id > 100"));
    EXPECT_EQ(rs->state(), db::Recordset::adStateOpen);
    EXPECT_EQ(rs->recordCount(), 0);
    EXPECT_TRUE(rs->eof());
    EXPECT_TRUE(rs->bof());
    // The columns are known even without rows; only reading a value needs a current record.
    EXPECT_EQ(rs->fields().count(), 3);
    EXPECT_THROW(rs->moveNext(), AppError);
    EXPECT_THROW(rs->fields().item(0).value(), AppError);
}

TEST_F(RecordsetTest, WalkingStopsAtTheEnds) {
    auto rs = cn->execute(QStringLiteral("SELECT id FROM t ORDER BY id"));
    EXPECT_FALSE(rs->bof());
    // One step beyond either end is allowed and sets bof or eof; a second step in the same
    // direction throws.
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());
    EXPECT_THROW(rs->movePrevious(), AppError);
    rs->moveLast();
    EXPECT_EQ(rs->fields().item(0).value().toInt(), 4);
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_THROW(rs->moveNext(), AppError);
    // Positions count from 0, so 2 is the third record, id 3, and with four records 4 is already
    // out of range.
    rs->setAbsolutePosition(2);
    // Field names are found without regard to letter case.
    EXPECT_EQ(rs->fields().item(QStringLiteral("ID")).value().toInt(), 3);
    EXPECT_THROW(rs->setAbsolutePosition(4), AppError);
    EXPECT_THROW(rs->fields().item(QStringLiteral("nope")), AppError);
    EXPECT_EQ(rs->fields().indexOf(QStringLiteral("Id")), 0);
}

TEST_F(RecordsetTest, ClosedRecordsetRefusesWork) {
    auto rs = cn->execute(QStringLiteral("SELECT id FROM t"));
    rs->close();
    EXPECT_EQ(rs->state(), db::Recordset::adStateClosed);
    // Even questions about a closed recordset throw, and so does closing it twice.
    EXPECT_THROW(rs->eof(), AppError);
    EXPECT_THROW(rs->recordCount(), AppError);
    EXPECT_THROW(rs->close(), AppError);
    // A statement without records leaves the recordset closed.
    qint64 affected = 0;
    auto none = cn->execute(QStringLiteral("UPDATE t SET n = n"), &affected);
    EXPECT_EQ(none->state(), db::Recordset::adStateClosed);
    // The count is of rows the statement touched, not of rows whose value changed: setting n to
    // itself still gives 4.
    EXPECT_EQ(affected, 4);
    // Starts at 0 so that the -1 reported for a statement without a row count is seen to come from
    // execute.
    qint64 ddl = 0;
    cn->execute(QStringLiteral("CREATE TABLE u (a)"), &ddl);
    EXPECT_EQ(ddl, -1);
}

TEST_F(RecordsetTest, ReadOnlyRecordsAndSchemaListsRefuseEdits) {
    auto rs = cn->execute(QStringLiteral("SELECT id, name FROM t"));
    // The refusal comes at setValue itself, before anything is pending.
    EXPECT_THROW(rs->fields().item(1).setValue(QStringLiteral("x")), AppError);
    EXPECT_THROW(rs->addNew(), AppError);
    EXPECT_THROW(rs->deleteCurrent(), AppError);
    auto tables = cn->openSchema(db::SchemaKind::Tables);
    EXPECT_THROW(tables->fields().item(0).setValue(QStringLiteral("x")), AppError);
}

TEST_F(RecordsetTest, SortUsesWrittenValuesAndClonesSeeDeletes) {
    auto rs = editable(QStringLiteral("SELECT id, name, n FROM t"));
    rs->setSort(QStringLiteral("n"));
    // By n the order is NULL, 1, 2, 3, which is ids 4, 2, 3, 1.
    EXPECT_EQ(ids(*rs), QStringLiteral("4,2,3,1"));
    // The clone shares the records, including later edits and deletes, but keeps its own sort: the
    // descending sort set below does not reach it.
    auto copy = rs->clone();
    rs->moveFirst();  // id 4, n NULL
    rs->fields().item(2).setValue(10.0);
    // Once written, the 10 counts in the next sort. Descending gives 10, 3, 2, 1, so id 4 is now
    // first where its NULL would have been last.
    rs->update();
    rs->setSort(QStringLiteral("n DESC"));
    EXPECT_EQ(ids(*rs), QStringLiteral("4,1,3,2"));
    // Delete id 1 through the original: the clone no longer shows it.
    rs->moveFirst();
    // In the order 4, 1, 3, 2 the record with id 1 is the second one.
    rs->moveNext();
    EXPECT_EQ(rs->fields().item(0).value().toInt(), 1);
    rs->deleteCurrent();
    EXPECT_EQ(copy->recordCount(), 3);
    EXPECT_EQ(ids(*copy), QStringLiteral("2,3,4"));  // still sorted by n, now 1, 2, 10
    EXPECT_EQ(
        cn->execute(QStringLiteral("SELECT count(*) FROM t"))->fields().item(0).value().toInt(), 3);
}

TEST_F(RecordsetTest, PendingValuesShowInTheGridAccessors) {
    auto rs = editable(QStringLiteral("SELECT id, name, n FROM t ORDER BY id"));
    // The grid accessors take a row and not the current record, so the bookmark is kept to ask
    // about the same row before and after the cancel.
    const auto row = rs->bookmark();
    rs->fields().item(1).setValue(QStringLiteral("long name"));
    rs->fields().item(2).setValue(QVariant());
    EXPECT_TRUE(rs->isPendingRow(row));
    EXPECT_EQ(rs->text(row, 1), QStringLiteral("long name"));
    // The size follows the pending text of nine characters, not the stored one-letter name.
    EXPECT_EQ(rs->byteSize(row, 1), 9);
    EXPECT_TRUE(rs->isNull(row, 2));
    // The fetched value remains available beside the pending one; cancelUpdate() can therefore
    // bring back the old contents without a new query.
    EXPECT_EQ(rs->originalValue(row, 1).toString(), QStringLiteral("a"));
    rs->cancelUpdate();
    EXPECT_FALSE(rs->isPendingRow(row));
    // The REAL value 3 is shown without a decimal part.
    EXPECT_EQ(rs->text(row, 2), QStringLiteral("3"));
}

TEST_F(RecordsetTest, TheBytesViewShowsStoredTextsAndBinaryValuesWithoutACopy) {
    cn->execute(QStringLiteral("CREATE TABLE b (id INTEGER PRIMARY KEY, data BLOB, note TEXT)"));
    // The blob starts with a zero byte, so a view that stopped at a terminator would come out
    // empty. Row 2 sets a NULL beside an empty text, which the view must tell apart.
    cn->execute(QStringLiteral("INSERT INTO b VALUES (1, x'00ff10', 'Grüße'), (2, NULL, '')"));
    auto rs = editable(QStringLiteral("SELECT id, data, note FROM b ORDER BY id"));
    const auto first = rs->bookmark();
    const auto data = rs->bytes(first, 1);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->toByteArray(), QByteArray("\x00\xff\x10", 3));
    // It points into the records themselves.
    EXPECT_EQ(data->constData(), rs->store()->bytesAt(first, 1).constData());
    // Text is seen as UTF-8: the five letters of Grüße take seven bytes.
    EXPECT_EQ(rs->bytes(first, 2)->toByteArray(), QStringLiteral("Grüße").toUtf8());
    EXPECT_FALSE(rs->bytes(first, 0).has_value());  // a number
    const auto second = rs->bookmarkAt(1);
    EXPECT_FALSE(rs->bytes(second, 1).has_value());  // NULL
    ASSERT_TRUE(rs->bytes(second, 2).has_value());
    // An empty text has a view of length zero, while the NULL above has no view at all.
    EXPECT_TRUE(rs->bytes(second, 2)->isEmpty());

    // A pending binary value is seen where the value holds it; a pending text
    // is held as a string and read through value().
    const QByteArray loaded(5000, 'z');
    rs->fields().item(1).setValue(loaded);
    rs->fields().item(2).setValue(QStringLiteral("typed"));
    ASSERT_TRUE(rs->bytes(first, 1).has_value());
    // The same address proves that the pending value shares the buffer of the array that was set,
    // so 5000 bytes were not copied.
    EXPECT_EQ(rs->bytes(first, 1)->constData(), loaded.constData());
    EXPECT_EQ(rs->byteSize(first, 1), 5000);
    EXPECT_FALSE(rs->bytes(first, 2).has_value());
    // The size is known although the pending text offers no bytes view.
    EXPECT_EQ(rs->byteSize(first, 2), 5);
    rs->update();
    // Written back, the value stays in view, and it is what the database holds.
    ASSERT_TRUE(rs->bytes(first, 1).has_value());
    EXPECT_EQ(rs->bytes(first, 1)->toByteArray(), loaded);
    // Both the length and the contents are read back, so a value cut short on its way to the
    // database would show.
    auto check = cn->execute(QStringLiteral("SELECT length(data), data FROM b WHERE id = 1"));
    EXPECT_EQ(check->fields().item(0).value().toInt(), 5000);
    EXPECT_EQ(check->fields().item(1).value().toByteArray(), loaded);
    // A pending NULL has no bytes.
    rs->fields().item(1).setValue(QVariant());
    EXPECT_FALSE(rs->bytes(first, 1).has_value());
    EXPECT_EQ(rs->byteSize(first, 1), 0);
    rs->cancelUpdate();
}

TEST_F(RecordsetTest, MovingOffAnEditWritesIt) {
    auto rs = editable(QStringLiteral("SELECT id, name FROM t ORDER BY id"));
    rs->fields().item(1).setValue(QStringLiteral("moved"));
    // Positioning on the record being edited does not write it.
    rs->setBookmark(rs->bookmark());
    // The edited record is the first one, so this move goes nowhere and must leave the edit open.
    rs->moveFirst();
    EXPECT_EQ(rs->editMode(), db::Recordset::adEditInProgress);
    // Leaving the record writes the edit without a call to update().
    rs->moveNext();
    EXPECT_EQ(rs->editMode(), db::Recordset::adEditNone);
    EXPECT_EQ(cn->execute(QStringLiteral("SELECT name FROM t WHERE id = 1"))
                  ->fields()
                  .item(0)
                  .value()
                  .toString(),
              QStringLiteral("moved"));
}

TEST_F(RecordsetTest, AnUpdateTheDatabaseRefusesStaysPending) {
    cn->execute(QStringLiteral("CREATE TABLE s (id INTEGER PRIMARY KEY, v TEXT NOT NULL)"));
    cn->execute(QStringLiteral("INSERT INTO s VALUES (1, 'x')"));
    auto rs = editable(QStringLiteral("SELECT id, v FROM s"));
    // The NULL is accepted as a pending value; the NOT NULL rule is applied by the database, so
    // the failure appears only at update().
    rs->fields().item(1).setValue(QVariant());
    EXPECT_THROW(rs->update(), AppError);
    // The edit survives the failure, so the user can correct the value or cancel it.
    EXPECT_EQ(rs->editMode(), db::Recordset::adEditInProgress);
    EXPECT_FALSE(cn->errors().isEmpty());
    EXPECT_EQ(cn->execute(QStringLiteral("SELECT v FROM s"))->fields().item(0).value().toString(),
              QStringLiteral("x"));
}

TEST_F(RecordsetTest, ExpressionFieldsCannotBeWrittenBack) {
    auto rs = editable(QStringLiteral("SELECT id, upper(name) AS big FROM t"));
    // The field takes the value, but upper(name) is no column that could be written, so the error
    // comes from update().
    rs->fields().item(1).setValue(QStringLiteral("X"));
    EXPECT_THROW(rs->update(), AppError);
    rs->cancelUpdate();
}

TEST_F(RecordsetTest, WriteBackWorksInsideTheUsersOwnTransaction) {
    // SQLite does not nest BEGIN, so a write-back must work within the transaction that is already
    // open and leave its end to the user.
    cn->execute(QStringLiteral("BEGIN"));
    auto rs = editable(QStringLiteral("SELECT id, name FROM t WHERE id = 2"));
    rs->fields().item(1).setValue(QStringLiteral("in txn"));
    rs->update();
    cn->execute(QStringLiteral("ROLLBACK"));
    // The user's rollback takes the write-back with it: it did not commit his work.
    EXPECT_EQ(cn->execute(QStringLiteral("SELECT name FROM t WHERE id = 2"))
                  ->fields()
                  .item(0)
                  .value()
                  .toString(),
              QStringLiteral("b"));
}

TEST_F(RecordsetTest, DestroyingAConnectionWithARunningQueryReturnsPromptly) {
    auto rs = std::make_unique<db::Recordset>();
    // A statement that never ends of itself: the destruction returning at all
    // is the statement stopped.
    rs->setSource(
        QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                       "SELECT max(x) FROM c"));
    rs->setActiveConnection(cn.get());
    rs->open(db::Recordset::adAsyncOpen);
    // The condition is never true, so this is simply a wait of 100 ms that lets the query get
    // under way.
    waitUntil([] { return false; }, 100);
    cn.reset();
    // The recordset outlives its connection and must have let go of the pointer rather than keep a
    // dangling one.
    EXPECT_EQ(rs->activeConnection(), nullptr);
}

TEST_F(RecordsetTest, CloseDuringAFetchDropsItsAnswers) {
    auto rs = std::make_unique<db::Recordset>();
    rs->setSource(QStringLiteral(
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 50000000) "
        "SELECT i FROM c"));
    rs->setActiveConnection(cn.get());
    rs->open(db::Recordset::adAsyncOpen);
    // The close has to fall in the middle of the fetch. The query yields 50 million rows, so it
    // will not end by itself in the meantime.
    ASSERT_TRUE(waitUntil([&] { return rs->state() == 9; }));
    cn->close();
    EXPECT_EQ(cn->state(), db::Connection::adStateClosed);
    // The recordset ends with the rows it had (the cancel reached the fetch).
    EXPECT_TRUE(waitUntil([&] { return rs->state() == 1 || rs->state() == 0; }, 3000));
    // A closed connection refuses statements but can be opened again, and the cancelled fetch must
    // not disturb the next query.
    EXPECT_THROW(cn->execute(QStringLiteral("SELECT 1")), AppError);
    cn->open();
    EXPECT_EQ(cn->execute(QStringLiteral("SELECT 1"))->recordCount(), 1);
}

TEST_F(RecordsetTest, SortingMixedValuesIsConsistent) {
    // The column has no declared type, so SQLite hands over each value with its own type and the
    // sorter meets them side by side.
    auto rs = cn->execute(QStringLiteral(
        "SELECT 10 AS v UNION ALL SELECT '1a' UNION ALL SELECT 2 UNION ALL SELECT NULL "
        "UNION ALL SELECT 2.5 UNION ALL SELECT X'00' UNION ALL SELECT 'B' UNION ALL SELECT 'a'"));
    rs->setSort(QStringLiteral("v"));
    QStringList seen;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        const QVariant v = rs->fields().item(0).value();
        // NULL and binary values get a label here, since as plain strings they would be empty or
        // unreadable in the comparison.
        seen << (v.isValid() ? (v.typeId() == QMetaType::QByteArray ? QStringLiteral("<bin>")
                                                                    : v.toString())
                             : QStringLiteral("NULL"));
    }
    // The kinds come in the order NULL, numbers, texts, binary. The text 1a is not read as a
    // number, and a precedes B although its character code is higher.
    EXPECT_EQ(seen, (QStringList{"NULL", "2", "2.5", "10", "1a", "a", "B", "<bin>"}));
}

TEST_F(RecordsetTest, ASelfJoinRepeatingTheKeyIsNotUnique) {
    auto rs = editable(QStringLiteral("SELECT i.id, j.name FROM t i CROSS JOIN t j"));
    // Four rows times four: each i.id occurs four times, so the key in the result no longer points
    // to a single record.
    EXPECT_EQ(rs->recordCount(), 16);
    EXPECT_FALSE(rs->uniqueRows());
    EXPECT_FALSE(rs->properties().value(QStringLiteral("Unique Rows")).toBool());
    auto plain = editable(QStringLiteral("SELECT id, name FROM t"));
    EXPECT_TRUE(plain->properties().value(QStringLiteral("Unique Rows")).toBool());
    // The same when the records arrive asynchronously.
    db::Recordset async;
    async.setSource(QStringLiteral("SELECT i.id, j.name FROM t i CROSS JOIN t j"));
    async.setActiveConnection(cn.get());
    async.setLockType(db::Recordset::adLockOptimistic);
    async.open(db::Recordset::adAsyncOpen);
    ASSERT_TRUE(waitUntil([&] { return async.state() == 1; }));
    EXPECT_FALSE(async.uniqueRows());
    EXPECT_FALSE(async.properties().value(QStringLiteral("Unique Rows")).toBool());
}

TEST_F(RecordsetTest, AKeyOfAnotherTableInstanceWritesNothing) {
    // Each i.id appears once, so the key looks unique, but name is j's.
    auto rs = editable(
        QStringLiteral("SELECT i.id, j.name FROM t i JOIN t j ON j.id = i.id + 1 ORDER BY i.id"));
    ASSERT_TRUE(rs->uniqueRows());
    // The first record pairs id 1 with the name of row 2. A write by key alone would rename row 1,
    // so the old value has to be part of the match.
    rs->fields().item(1).setValue(QStringLiteral("wrong row?"));
    EXPECT_THROW(rs->update(), AppError);  // 0 rows matched: row 1 is not named 'b'
    rs->cancelUpdate();
    // Counts over the whole table, so a write to either of the two joined rows would be noticed.
    EXPECT_EQ(cn->execute(QStringLiteral("SELECT count(*) FROM t WHERE name = 'wrong row?'"))
                  ->fields()
                  .item(0)
                  .value()
                  .toInt(),
              0);
}

TEST_F(RecordsetTest, ARowChangedMeanwhileIsNotOverwritten) {
    auto rs = editable(QStringLiteral("SELECT id, name FROM t ORDER BY id"));
    // Changes the row behind the recordset's back: it still holds the name a from its fetch, and
    // the update must fail because that is no longer what is stored.
    cn->execute(QStringLiteral("UPDATE t SET name = 'someone else' WHERE id = 1"));
    rs->fields().item(1).setValue(QStringLiteral("mine"));
    EXPECT_THROW(rs->update(), AppError);
    EXPECT_EQ(cn->execute(QStringLiteral("SELECT name FROM t WHERE id = 1"))
                  ->fields()
                  .item(0)
                  .value()
                  .toString(),
              QStringLiteral("someone else"));
}

TEST_F(RecordsetTest, RepeatsOfACompositeKeyAreFoundToo) {
    cn->execute(QStringLiteral("CREATE TABLE pair (a TEXT, b REAL, v TEXT, PRIMARY KEY (a, b))"));
    cn->execute(QStringLiteral("INSERT INTO pair VALUES ('x', 1.5, 'one'), ('x', 2.5, 'two')"));
    // The rows share a = x and differ only in b, so the key columns must be judged together; a
    // alone would look repeated.
    EXPECT_TRUE(editable(QStringLiteral("SELECT a, b, v FROM pair"))->uniqueRows());
    // Joining on a alone pairs each of the two rows with both, which makes four records with every
    // (a, b) pair appearing twice.
    auto joined = editable(
        QStringLiteral("SELECT p.a, p.b, q.v FROM pair p JOIN pair q ON q.a = p.a ORDER BY q.v"));
    EXPECT_EQ(joined->recordCount(), 4);
    EXPECT_FALSE(joined->uniqueRows());
}

TEST_F(RecordsetTest, AClosedRecordsetIgnoresItsRunWhichStillFinishesOnce) {
    db::Recordset rs;
    rs.setSource(QStringLiteral(
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 50000000) "
        "SELECT i FROM c"));
    rs.setActiveConnection(cn.get());
    QList<db::RunId> finished;
    // The connection reports the end of a run even when the recordset that started it has been
    // closed, so the test listens to both objects separately.
    QObject::connect(cn.get(), &db::Connection::runFinished,
                     [&](const db::RunResult& r) { finished << r.run; });
    int fetchAnswers = 0;
    QObject::connect(&rs, &db::Recordset::fetchComplete, [&] { ++fetchAnswers; });
    rs.open(db::Recordset::adAsyncOpen);
    const db::RunId first = rs.runId();
    // A run id of 0 means that no run belongs to the recordset, which is what close() goes back
    // to.
    ASSERT_NE(first, 0u);
    rs.close();
    EXPECT_EQ(rs.runId(), 0u);
    // The closed recordset no longer takes part, so the wait is for the connection to report that
    // the run has ended.
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }, 5000));
    EXPECT_EQ(finished, QList<db::RunId>{first});
    EXPECT_EQ(rs.state(), db::Recordset::adStateClosed);
    EXPECT_EQ(fetchAnswers, 0);
    // The next run has its own id and its own single finish.
    rs.setSource(QStringLiteral("SELECT id FROM t"));
    rs.open();
    EXPECT_GT(rs.runId(), first);
    // This open is synchronous: its finish has already been reported when open() returns, so no
    // wait is needed. The list holds two entries, one per run.
    EXPECT_EQ(finished, (QList<db::RunId>{first, rs.runId()}));
    EXPECT_EQ(rs.recordCount(), 4);
}
