// Editing records in the Database window on a private PostgreSQL server:
// after each action a separate connection reads the database and compares.
#include "query/ui/frmRecords.h"

#include "PgServer.h"
#include "ReadOnlyRecords.h"
#include "ScriptedPrompter.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "WindowControls.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "query/ui/dlgAsync.h"
#include "records/RecordsetModel.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QToolButton>

namespace {

QString uniqueName(const QString& prefix) {
    static int count = 0;
    return QStringLiteral("%1_%2_%3").arg(prefix).arg(::getpid()).arg(++count);
}

class FrmRecordsEditPostgresTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString why;
        pg = PgServer::shared(&why);
        if (!pg) {
            if (PgServer::binDir().isEmpty())
                GTEST_SKIP() << "PostgreSQL server programs are not installed";
            FAIL() << "private PostgreSQL server did not start: " << why.toStdString();
        }
        database = uniqueName(QStringLiteral("edit"));
        QString err;
        ASSERT_TRUE(pg->runSql(QStringLiteral("CREATE DATABASE %1").arg(database),
                               QStringLiteral("postgres"), &err))
            << err.toStdString();
        ASSERT_TRUE(pg->runSql(
            QStringLiteral(
                "CREATE TABLE items(id serial PRIMARY KEY, name text, active boolean, "
                "data bytea, at timestamp(6));"
                "INSERT INTO items(name, active, data, at) VALUES "
                "('apple', true, '\\x0102', '2024-03-05 07:08:09.123456'), "
                "('pear', false, NULL, NULL);"
                "CREATE SCHEMA \"Sales Dept\";"
                "CREATE TABLE \"Sales Dept\".\"Order\"(\"No\" integer PRIMARY KEY, note text);"
                "INSERT INTO \"Sales Dept\".\"Order\" VALUES (1, 'first'), (2, 'second');"),
            database, &err))
            << err.toStdString();
        cnStr = pg->connectionString(database);
        w = new frmRecords;
        ASSERT_TRUE(w->Connect(cnStr, QString(), QString(), QStringLiteral("Pg"), false));
        w->show();
        ASSERT_TRUE(w->HandleShortcut(Qt::Key_L, Qt::ControlModifier, false));  // editable
        check.setConnectionString(cnStr);
        check.open();
    }
    void TearDown() override {
        if (check.state() != db::Connection::adStateClosed)
            check.close();
        delete w.data();
        dlgAsync::unloadInstance();
    }

    bool run(const QString& sql) { return w->DoQueryTags(sql, false, -1); }
    QString scalar(const QString& sql) {
        auto rs = check.execute(sql);
        return rs->eof() ? QStringLiteral("<none>") : rs->currentValue(0).toString();
    }
    RecordsetModel* model() const { return w->model(); }
    // Sets a cell as the grid's editor does, then accepts the row.
    void edit(int row, int col, const QString& text) {
        Control<QTableView>(w, "DataGrid")->setCurrentIndex(model()->index(row, col));
        ASSERT_TRUE(model()->setData(model()->index(row, col), text))
            << (scripted().prompts().empty() ? std::string()
                                             : scripted().last().text.toStdString());
    }
    void accept() {
        Control<QToolButton>(w, "cmdAccept")->show();
        Control<QToolButton>(w, "cmdAccept")->click();
    }

    PgServer* pg = nullptr;
    QString database, cnStr;
    QPointer<frmRecords> w;
    db::Connection check;
};

}  // namespace

TEST_F(FrmRecordsEditPostgresTest, BooleanTimestampAndByteaAreWrittenBack) {
    ASSERT_TRUE(run(QStringLiteral("SELECT id, name, active, data, at FROM items ORDER BY id")));
    EXPECT_TRUE(Control<QLabel>(w, "lblWarning")->isHidden());
    edit(1, 2, QStringLiteral("True"));
    edit(1, 4, QStringLiteral("2025-12-31 23:59:58.654321"));
    accept();
    EXPECT_TRUE(scripted().prompts().empty()) << scripted().last().text.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT active::text FROM items WHERE id = 2")),
              QStringLiteral("true"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT at::text FROM items WHERE id = 2")),
              QStringLiteral("2025-12-31 23:59:58.654321"));
    // The row with microseconds is found by its key, whatever the store keeps.
    edit(0, 1, QStringLiteral("apple pie"));
    accept();
    EXPECT_EQ(scalar(QStringLiteral("SELECT name FROM items WHERE id = 1")),
              QStringLiteral("apple pie"));
    // A bytea from a file, and saved back to one.
    const QString in = testFolder() + QStringLiteral("/in.bin");
    writeTestFile(in, QByteArray("\x00\xff\x10 bytes", 9));
    Control<QTableView>(w, "DataGrid")->setCurrentIndex(model()->index(1, 3));
    scripted().answerFile(in);
    Control<QAction>(w, "mnuBLOBLoad")->trigger();
    EXPECT_FALSE(Control<QToolButton>(w, "cmdAccept")->isHidden());
    Control<QToolButton>(w, "cmdAccept")->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT encode(data, 'hex') FROM items WHERE id = 2")),
              QStringLiteral("00ff10206279746573"));
    const QString out = testFolder() + QStringLiteral("/out.bin");
    scripted().answerFile(out);
    Control<QAction>(w, "mnuBLOBSave")->trigger();
    QFile saved(out);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("\x00\xff\x10 bytes", 9));
}

TEST_F(FrmRecordsEditPostgresTest, ATableInAnotherSchemaIsWrittenThere) {
    ASSERT_TRUE(
        run(QStringLiteral("SELECT \"No\", note FROM \"Sales Dept\".\"Order\" ORDER BY 1")));
    EXPECT_TRUE(Control<QLabel>(w, "lblWarning")->isHidden());
    edit(1, 1, QStringLiteral("it's changed"));
    accept();
    EXPECT_TRUE(scripted().prompts().empty()) << scripted().last().text.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT note FROM \"Sales Dept\".\"Order\" WHERE \"No\" = 2")),
              QStringLiteral("it's changed"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT note FROM \"Sales Dept\".\"Order\" WHERE \"No\" = 1")),
              QStringLiteral("first"));
}

TEST_F(FrmRecordsEditPostgresTest, ARowChangedByAnotherConnectionIsNotOverwritten) {
    ASSERT_TRUE(run(QStringLiteral("SELECT id, name FROM items ORDER BY id")));
    check.execute(QStringLiteral("UPDATE items SET name = 'theirs' WHERE id = 1"));
    edit(0, 1, QStringLiteral("mine"));
    scripted().answerMessage(1);
    accept();
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::Message).size(), 1u);
    EXPECT_TRUE(scripted().last().text.contains(QStringLiteral("0 rows matched")))
        << scripted().last().text.toStdString();
    EXPECT_FALSE(Control<QToolButton>(w, "cmdAccept")->isHidden());  // still pending
    EXPECT_EQ(scalar(QStringLiteral("SELECT name FROM items WHERE id = 1")),
              QStringLiteral("theirs"));
    Control<QToolButton>(w, "cmdReject")->click();
    EXPECT_EQ(model()->data(model()->index(0, 1)).toString(), QStringLiteral("apple"));
}

TEST_F(FrmRecordsEditPostgresTest, NewRecordsAndDeletes) {
    ASSERT_TRUE(run(QStringLiteral("SELECT id, name FROM items ORDER BY id")));
    ASSERT_TRUE(model()->isNewRecordRow(2));
    edit(2, 1, QStringLiteral("fig"));
    accept();
    EXPECT_EQ(scalar(QStringLiteral("SELECT id FROM items WHERE name = 'fig'")),
              model()->data(model()->index(2, 0)).toString());
    Control<QTableView>(w, "DataGrid")->setFocus();
    Control<QTableView>(w, "DataGrid")->setCurrentIndex(model()->index(0, 0));
    Control<QTableView>(w, "DataGrid")->selectRow(0);
    w->GridKey(Qt::Key_Delete, Qt::NoModifier, false);
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(name, ',' ORDER BY id) FROM items")),
              QStringLiteral("pear,fig"));
}

TEST_F(FrmRecordsEditPostgresTest, AReadOnlySessionKeepsTheRecordsReadOnlyAndSaysWhy) {
    QString err;
    ASSERT_TRUE(pg->runSql(
        QStringLiteral("ALTER DATABASE %1 SET default_transaction_read_only = on").arg(database),
        QStringLiteral("postgres"), &err))
        << err.toStdString();
    w->cmdReconnect_Click();
    ASSERT_TRUE(run(QStringLiteral("SELECT id, name FROM items ORDER BY id")));
    EXPECT_FALSE(model()->editable());
    EXPECT_TRUE(Control<QLabel>(w, "lblWarning")->isHidden());
    EXPECT_FALSE(Control<QAction>(w, "mnuBLOBLoad")->isEnabled());
    EXPECT_TRUE(w->status().text.contains(QStringLiteral("2 record(s). Read-only:")))
        << w->status().text.toStdString();
    EXPECT_FALSE(model()->flags(model()->index(0, 1)) & Qt::ItemIsEditable);
}

// A view and a materialized view (even one with a unique index) take no
// write-back by key: their records stay read-only and the status says why.
TEST_F(FrmRecordsEditPostgresTest, ViewsStayReadOnlyAndTheStatusSaysWhy) {
    QString err;
    ASSERT_TRUE(pg->runSql(
        QStringLiteral("CREATE VIEW item_names AS SELECT id, name FROM items;"
                       "CREATE MATERIALIZED VIEW item_copy AS SELECT id, name FROM items;"
                       "CREATE UNIQUE INDEX ON item_copy(id);"
                       "CREATE VIEW \"Sales Dept\".notes AS SELECT \"No\", note FROM "
                       "\"Sales Dept\".\"Order\";"),
        database, &err))
        << err.toStdString();
    struct Case {
        const char* sql;
        const char* view;
    };
    const Case cases[] = {
        {"SELECT id, name FROM item_names ORDER BY id", "item_names"},
        {"SELECT id, name FROM item_copy ORDER BY id", "item_copy"},
        {"SELECT * FROM \"Sales Dept\".notes", "notes"},
        {"SELECT i.id, v.name FROM items i JOIN item_names v ON v.id = i.id", "item_names"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        ASSERT_TRUE(run(QString::fromLatin1(c.sql)));
        ExpectRecordsReadOnly(*w, ViewReadOnlyReason(c.view));
    }
    // The table itself stays editable, and nothing was written.
    ASSERT_TRUE(run(QStringLiteral("SELECT id, name FROM items ORDER BY id")));
    EXPECT_TRUE(model()->editable());
    EXPECT_FALSE(w->status().text.contains(QStringLiteral("Read-only")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(name, ',' ORDER BY id) FROM items")),
              QStringLiteral("apple,pear"));
}
