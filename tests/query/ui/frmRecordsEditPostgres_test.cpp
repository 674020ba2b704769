// Which records the Database window offers for editing on a private
// PostgreSQL server, and what it shows of that (the writing back itself is
// RecordEditor's, tested without the window).
#include "query/ui/frmRecords.h"

#include "EditingDatabases.h"
#include "PgTestServer.h"
#include "ReadOnlyRecords.h"
#include "ScriptedPrompter.h"
#include "TestProgress.h"
#include "TestSupport.h"
#include "WindowControls.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "query/ui/dlgAsync.h"
#include "records/RecordsetModel.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QToolButton>

namespace {

class FrmRecordsEditPostgresTest : public ::testing::Test {
protected:
    void SetUp() override {
        DORVEX_SHARED_PG(server);
        pg = server;
        const EditingDatabase made = NewPostgresEditingDatabase(*pg, QStringLiteral("edit"));
        ASSERT_FALSE(made.name.isEmpty());
        database = made.name;
        cnStr = made.connectionString;
        w = new frmRecords(TestProgress);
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
        UnloadTestProgress();
    }

    bool run(const QString& sql) { return w->DoQueryTags(sql, false, -1); }
    QString scalar(const QString& sql) {
        auto rs = check.execute(sql);
        return rs->eof() ? QStringLiteral("<none>") : rs->currentValue(0).toString();
    }
    RecordsetModel* model() const { return w->model(); }

    PgServer* pg = nullptr;
    QString database, cnStr;
    QPointer<frmRecords> w;
    db::Connection check;
};

}  // namespace

// Keyed tables, in the public schema or another one, show no uniqueness
// warning (what writing their rows back does is RecordEditor's, tested
// without the window).
TEST_F(FrmRecordsEditPostgresTest, KeyedTablesShowNoUniquenessWarning) {
    for (const char* sql : {"SELECT id, name, active, data, at FROM items ORDER BY id",
                            "SELECT \"No\", note FROM \"Sales Dept\".\"Order\" ORDER BY 1"}) {
        SCOPED_TRACE(sql);
        ASSERT_TRUE(run(QString::fromLatin1(sql)));
        EXPECT_TRUE(model()->editable());
        EXPECT_TRUE(Control<QLabel>(w, "lblWarning")->isHidden());
    }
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
