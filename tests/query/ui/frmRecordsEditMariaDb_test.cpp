// Which records the Database window offers for editing on a private MariaDB
// server through ODBC, and what it shows of that (the writing back itself is
// RecordEditor's, tested without the window).
#include "query/ui/frmRecords.h"

#include "EditingDatabases.h"
#include "MariaDbTestServer.h"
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
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QToolButton>

namespace {

// Runs queries in a records window connected to its own MariaDB database, then checks whether the
// result can be edited and which notice the window shows. SetUp creates the database, connects the
// window, turns editing on and opens a second connection, check, through which the test creates
// its views. run sends SQL through the window and model reads the result that query left, so a
// query has to come before the checks.
class FrmRecordsEditMariaDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        DORVEX_SHARED_MARIADB(server);
        const EditingDatabase database = NewMariaDbEditingDatabase(*server, QStringLiteral("edit"));
        ASSERT_FALSE(database.name.isEmpty());
        cnStr = database.connectionString;
        w = new frmRecords(TestProgress);
        // last() is read just when a prompt was recorded, so a failed connect without a message
        // still reports cleanly.
        ASSERT_TRUE(w->Connect(cnStr, QString(), QString(), QStringLiteral("MariaDB"), false))
            << (scripted().prompts().empty() ? std::string()
                                             : scripted().last().text.toStdString());
        ASSERT_TRUE(w->HandleShortcut(Qt::Key_L, Qt::ControlModifier, false));  // editable
        check.setConnectionString(cnStr);
        check.open();
    }
    void TearDown() override {
        // TearDown runs even when an assertion stops SetUp early, and check may not be open by
        // then.
        if (check.state() != db::Connection::adStateClosed)
            check.close();
        // w is null if SetUp stopped before creating the window, and deleting null does nothing.
        delete w.data();
        UnloadTestProgress();
    }

    bool run(const QString& sql) { return w->DoQueryTags(sql, false, -1); }
    RecordsetModel* model() const { return w->model(); }

    QString cnStr;
    QPointer<frmRecords> w;
    db::Connection check;
};

}  // namespace

TEST_F(FrmRecordsEditMariaDbTest, AViewStaysReadOnlyAndTheStatusSaysWhy) {
    check.execute(QStringLiteral("CREATE VIEW item_names AS SELECT id, name FROM items"));
    check.execute(
        QStringLiteral("CREATE VIEW priced AS SELECT name, price * 2 AS twice FROM items"));
    struct Case {
        const char* sql;
        const char* view;
    };
    // The first view carries the key column id and is still expected to be read-only; the second
    // has no key and a computed column.
    const Case cases[] = {
        {"SELECT id, name FROM item_names ORDER BY id", "item_names"},
        {"SELECT * FROM priced", "priced"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        ASSERT_TRUE(run(QString::fromLatin1(c.sql)));
        ExpectRecordsReadOnly(*w, ViewReadOnlyReason(c.view));
    }
    // A table, and a result of no table, are editable as before.
    ASSERT_TRUE(run(QStringLiteral("SELECT id, name FROM items ORDER BY id")));
    EXPECT_TRUE(model()->editable());
    EXPECT_TRUE(Control<QLabel>(w, "lblWarning")->isHidden());
    ASSERT_TRUE(run(QStringLiteral("SELECT 1 AS one")));
    EXPECT_TRUE(model()->editable());
    EXPECT_FALSE(Control<QLabel>(w, "lblWarning")->isHidden());
}
