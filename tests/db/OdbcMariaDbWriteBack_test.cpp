// Write-back through ODBC on MariaDB, on both of its table engines: MyISAM
// has no transactions, so a write that would change more than one row must be
// refused before it runs, not undone after.
#include "MariaDbTestServer.h"
#include "OdbcMariaDbFixture.h"
#include "app/AppError.h"
#include "db/Connection.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDate>

#include <memory>

namespace {

class MariaDbWriteBack : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        DORVEX_SHARED_MARIADB(server);
        static int count = 0;
        const QString database =
            QStringLiteral("writeback_%1_%2").arg(QCoreApplication::applicationPid()).arg(++count);
        QString why;
        ASSERT_TRUE(server->runSql(
            QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(database), {}, &why))
            << why.toStdString();
        cn = std::make_unique<db::Connection>();
        cn->setConnectionString(OdbcMariaDbFixture::connectionString(server, database));
        cn->open();
    }

    QString engine() const { return QString::fromLatin1(GetParam()); }

    std::unique_ptr<db::Recordset> query(const QString& sql, bool editable = false) {
        auto rs = std::make_unique<db::Recordset>();
        rs->setSource(sql);
        rs->setActiveConnection(cn.get());
        rs->setCursorType(db::Recordset::adOpenStatic);
        rs->setLockType(editable ? db::Recordset::adLockOptimistic : db::Recordset::adLockReadOnly);
        rs->open(db::Recordset::adCmdText);
        return rs;
    }

    qint64 countWhere(const QString& condition) {
        auto rs = query(QStringLiteral("SELECT COUNT(*) FROM dup WHERE ") + condition);
        return rs->fields().item(0).value().toLongLong();
    }

    std::unique_ptr<db::Connection> cn;
};

TEST_P(MariaDbWriteBack, AnEditOrDeleteMatchingTwoIdenticalRowsChangesNeither) {
    cn->execute(
        QStringLiteral("CREATE TABLE dup (name VARCHAR(20), n INTEGER) ENGINE=%1").arg(engine()));
    cn->execute(QStringLiteral("INSERT INTO dup VALUES ('same', 1), ('same', 1), ('other', 2)"));
    auto rs = query(QStringLiteral("SELECT name, n FROM dup ORDER BY name DESC"), true);
    ASSERT_FALSE(rs->uniqueRows());

    rs->fields().item(QStringLiteral("name")).setValue(QStringLiteral("changed"));
    try {
        rs->update();
        FAIL() << "an update matching two rows succeeded";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("2 rows matched")))
            << e.description().toStdString();
    }
    rs->cancelUpdate();
    EXPECT_EQ(countWhere(QStringLiteral("name = 'same'")), 2);
    EXPECT_EQ(countWhere(QStringLiteral("name = 'changed'")), 0);

    EXPECT_THROW(rs->deleteCurrent(), AppError);
    EXPECT_EQ(countWhere(QStringLiteral("name = 'same'")), 2);

    // The one row that its values name is written and deleted as before.
    rs->moveLast();
    ASSERT_EQ(rs->fields().item(QStringLiteral("name")).value().toString(),
              QStringLiteral("other"));
    rs->fields().item(QStringLiteral("n")).setValue(7);
    rs->update();
    EXPECT_EQ(countWhere(QStringLiteral("name = 'other' AND n = 7")), 1);
    rs->deleteCurrent();
    EXPECT_EQ(countWhere(QStringLiteral("name = 'other'")), 0);
    EXPECT_EQ(countWhere(QStringLiteral("1 = 1")), 2);
}

// Values at the edges of what the engine holds come back as they went in, or
// are refused with a message before anything is written.
TEST_P(MariaDbWriteBack, EdgeValuesRoundTripOrAreRefused) {
    cn->execute(QStringLiteral("CREATE TABLE v (id INTEGER PRIMARY KEY, t TEXT, u BIGINT UNSIGNED, "
                               "d DATE) ENGINE=%1")
                    .arg(engine()));
    cn->execute(
        QStringLiteral("INSERT INTO v VALUES (1, CONCAT('a', CHAR(0), 'bé€'), "
                       "5, '2024-01-02')"));
    auto rs = query(QStringLiteral("SELECT id, t, u, d FROM v"), true);
    ASSERT_TRUE(rs->uniqueRows());
    // A NUL inside a text is read whole.
    EXPECT_EQ(rs->fields().item(QStringLiteral("t")).value().toString(),
              QStringLiteral("a") + QChar(0) + QStringLiteral("bé€"));

    // So the next edit of the row still finds it, and writes a NUL whole.
    const QString withNul = QStringLiteral("x") + QChar(0) + QStringLiteral("y");
    rs->fields().item(QStringLiteral("t")).setValue(withNul);
    ASSERT_NO_THROW(rs->update()) << "the text with NUL";
    // The largest unsigned value, as a number, is written as itself.
    rs->fields().item(QStringLiteral("u")).setValue(QVariant(quint64(18446744073709551615ULL)));
    ASSERT_NO_THROW(rs->update()) << "the largest unsigned value";
    // Writing a value the row already holds changes no row on MariaDB, yet
    // the row was found: no failure.
    rs->fields().item(QStringLiteral("t")).setValue(withNul);
    ASSERT_NO_THROW(rs->update()) << "an unchanged value";
    auto check = query(QStringLiteral("SELECT HEX(t), CAST(u AS CHAR) FROM v"));
    EXPECT_EQ(check->fields().item(0).value().toString(), QStringLiteral("780079"));
    EXPECT_EQ(check->fields().item(1).value().toString(), QStringLiteral("18446744073709551615"));

    // A date before the year 1 has no place here: refused, the row unchanged.
    rs->fields().item(QStringLiteral("d")).setValue(QDate(-44, 3, 15));
    try {
        rs->update();
        FAIL() << "a date BC was written";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("before the year 1")))
            << e.description().toStdString();
    }
    rs->cancelUpdate();
    auto date = query(QStringLiteral("SELECT d FROM v"));
    EXPECT_EQ(date->fields().item(0).value().toDate(), QDate(2024, 1, 2));
}

INSTANTIATE_TEST_SUITE_P(Engines, MariaDbWriteBack, ::testing::Values("MyISAM", "InnoDB"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
