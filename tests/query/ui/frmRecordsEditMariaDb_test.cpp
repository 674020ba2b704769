// Editing records in the Database window on a private MariaDB server through
// ODBC: after each action a separate connection reads the database and
// compares.
#include "query/ui/frmRecords.h"

#include "MariaDbTestServer.h"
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
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QToolButton>

namespace {

QString connectionString(const MariaDbServer* server, const QString& database) {
    return QStringLiteral("Driver={MariaDB Unicode};Server=%1;Port=%2;Database=%3;UID=%4;PWD=%5")
        .arg(server->host())
        .arg(server->port())
        .arg(database, server->user(), server->password());
}

class FrmRecordsEditMariaDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        DORVEX_SHARED_MARIADB(server);
        static int count = 0;
        const QString database = QStringLiteral("edit_%1_%2").arg(::getpid()).arg(++count);
        QString err;
        ASSERT_TRUE(server->runSql(
            QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(database), {}, &err))
            << err.toStdString();
        ASSERT_TRUE(server->runSql(
            QStringLiteral("CREATE TABLE items(id INT AUTO_INCREMENT PRIMARY KEY, name "
                           "VARCHAR(40), price DECIMAL(8,2), born DATE, data LONGBLOB);"
                           "INSERT INTO items(name, price, born, data) VALUES "
                           "('apple', 1.50, '2001-02-03', X'0102'), "
                           "('pear', NULL, NULL, NULL);"),
            database, &err))
            << err.toStdString();
        cnStr = connectionString(server, database);
        w = new frmRecords;
        ASSERT_TRUE(w->Connect(cnStr, QString(), QString(), QStringLiteral("MariaDB"), false))
            << (scripted().prompts().empty() ? std::string()
                                             : scripted().last().text.toStdString());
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
    void edit(int row, int col, const QString& text) {
        Control<QTableView>(w, "DataGrid")->setCurrentIndex(model()->index(row, col));
        ASSERT_TRUE(model()->setData(model()->index(row, col), text))
            << (scripted().prompts().empty() ? std::string()
                                             : scripted().last().text.toStdString());
    }

    QString cnStr;
    QPointer<frmRecords> w;
    db::Connection check;
};

}  // namespace

TEST_F(FrmRecordsEditMariaDbTest, TextNumberAndDateAreWrittenBack) {
    ASSERT_TRUE(run(QStringLiteral("SELECT id, name, price, born FROM items ORDER BY id")));
    EXPECT_TRUE(Control<QLabel>(w, "lblWarning")->isHidden());
    edit(1, 1, QStringLiteral("O'Brien \\ pear"));
    edit(1, 2, QStringLiteral("2.25"));
    edit(1, 3, QStringLiteral("2020-01-31"));
    Control<QToolButton>(w, "cmdAccept")->show();
    Control<QToolButton>(w, "cmdAccept")->click();
    EXPECT_TRUE(scripted().prompts().empty()) << scripted().last().text.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT name FROM items WHERE id = 2")),
              QStringLiteral("O'Brien \\ pear"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT price FROM items WHERE id = 2")),
              QStringLiteral("2.25"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(born AS CHAR) FROM items WHERE id = 2")),
              QStringLiteral("2020-01-31"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT name FROM items WHERE id = 1")),
              QStringLiteral("apple"));
}

TEST_F(FrmRecordsEditMariaDbTest, NewRecordGetsItsKeyAndDeleteRemovesIt) {
    ASSERT_TRUE(run(QStringLiteral("SELECT id, name FROM items ORDER BY id")));
    edit(2, 1, QStringLiteral("fig"));
    Control<QToolButton>(w, "cmdAccept")->show();
    Control<QToolButton>(w, "cmdAccept")->click();
    const QString id = scalar(QStringLiteral("SELECT id FROM items WHERE name = 'fig'"));
    EXPECT_EQ(model()->data(model()->index(2, 0)).toString(), id);
    Control<QTableView>(w, "DataGrid")->setCurrentIndex(model()->index(2, 0));
    Control<QTableView>(w, "DataGrid")->selectRow(2);
    w->GridKey(Qt::Key_Delete, Qt::NoModifier, false);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM items")), QStringLiteral("2"));
}

TEST_F(FrmRecordsEditMariaDbTest, AFileAboveMaxAllowedPacketIsRefusedBeforeItIsRead) {
    ASSERT_TRUE(run(QStringLiteral("SELECT id, data FROM items ORDER BY id")));
    const qint64 packet = scalar(QStringLiteral("SELECT @@max_allowed_packet")).toLongLong();
    ASSERT_GT(packet, 0);
    const QString big = testFolder() + QStringLiteral("/big.bin");
    writeTestFile(big, QByteArray(packet + 1, 'b'));
    Control<QTableView>(w, "DataGrid")->setCurrentIndex(model()->index(0, 1));
    scripted().answerFile(big);
    scripted().answerMessage(1);
    Control<QAction>(w, "mnuBLOBLoad")->trigger();
    EXPECT_TRUE(scripted().last().text.contains(QStringLiteral("max_allowed_packet")))
        << scripted().last().text.toStdString();
    EXPECT_EQ(scripted().last().style & 0xF0, 16);
    EXPECT_TRUE(Control<QToolButton>(w, "cmdAccept")->isHidden());
    // A small one is loaded and written.
    const QString small = testFolder() + QStringLiteral("/small.bin");
    writeTestFile(small, QByteArray("\x00\x01\x02", 3));
    scripted().answerFile(small);
    Control<QAction>(w, "mnuBLOBLoad")->trigger();
    ASSERT_FALSE(Control<QToolButton>(w, "cmdAccept")->isHidden());
    Control<QToolButton>(w, "cmdAccept")->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT HEX(data) FROM items WHERE id = 1")),
              QStringLiteral("000102"));
}

TEST_F(FrmRecordsEditMariaDbTest, AViewStaysReadOnlyAndTheStatusSaysWhy) {
    check.execute(QStringLiteral("CREATE VIEW item_names AS SELECT id, name FROM items"));
    check.execute(
        QStringLiteral("CREATE VIEW priced AS SELECT name, price * 2 AS twice FROM items"));
    struct Case {
        const char* sql;
        const char* view;
    };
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
