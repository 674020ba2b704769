/*
 * Runs one set of checks against any database driver, so that each behaves alike behind the same
 * connection and recordset classes. The fixture supplies what differs between servers: the
 * connection string, type names, literals and a faulty statement. Before each test a new
 * connection is opened on the database the fixture names, and the helpers run SQL or open
 * recordsets through it. A test that changes tables therefore relies on the fixture handing out a
 * fresh database each time.
 */
#pragma once

// The cases every driver must pass. Include this header in one test file per
// driver and instantiate DriverContract with that driver's fixture.

#include "DriverFixture.h"
#include "TestSupport.h"
#include "app/AppError.h"
#include "query/db/Connection.h"
#include "query/db/DataType.h"
#include "query/db/Properties.h"
#include "query/db/Recordset.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>

#include <memory>

using FixturePtr = std::shared_ptr<DriverFixture>;

// Becomes part of the test's name, so a fixture's name may hold only ASCII letters, digits and
// underscores and must be unique within its instantiation.
inline std::string contractName(const ::testing::TestParamInfo<FixturePtr>& info) {
    return info.param->name().toStdString();
}

class DriverContract : public ::testing::TestWithParam<FixturePtr> {
protected:
    void SetUp() override {
        const QString why = GetParam()->unavailableReason();
        // The skip returns from SetUp at once and the test body does not run, so cn stays null and
        // no connection is tried.
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        cn = std::make_unique<db::Connection>();
        cn->setConnectionString(GetParam()->freshDatabase());
        cn->open();
    }

    DriverFixture& fx() { return *GetParam(); }

    // Runs SQL that returns no records.
    void run(const QString& sql) { cn->execute(sql); }

    // The caller owns the recordset. Kept as a local of the test, it is destroyed before the
    // fixture's connection. The static cursor lets a test ask for recordCount before walking the
    // rows.
    std::unique_ptr<db::Recordset> query(const QString& sql,
                                         int lock = db::Recordset::adLockReadOnly) {
        auto rs = std::make_unique<db::Recordset>();
        rs->setSource(sql);
        rs->setActiveConnection(cn.get());
        rs->setCursorType(db::Recordset::adOpenStatic);
        rs->setLockType(lock);
        rs->open(db::Recordset::adCmdText);
        return rs;
    }

    // Opens asynchronously (options 49) and waits until the state is final.
    bool openAsync(db::Recordset& rs, int timeoutMs = 10000) {
        rs.setActiveConnection(cn.get());
        rs.open(db::Recordset::adCmdText | db::Recordset::adAsyncExecute |
                db::Recordset::adAsyncFetch);
        // Compares whole values because the state is a set of bits: open while still fetching is
        // not equal to 1, so the wait goes on. A result of true can also mean closed, as after a
        // failure, so callers must look at the state; false means the time ran out.
        return waitUntil([&] { return rs.state() == 0 || rs.state() == 1; }, timeoutMs);
    }

    // Rewinds first, so the earlier position does not matter, and leaves the recordset at its end.
    // A null is listed as an empty string, the same as empty text.
    QStringList column(db::Recordset& rs, const QString& field) {
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.fields().item(field).value().toString();
        return out;
    }

    // Created in SetUp and null in a skipped test.
    std::unique_ptr<db::Connection> cn;
};

TEST_P(DriverContract, OpensWithCatalogAndFreeThreadedProperty) {
    EXPECT_EQ(cn->state(), db::Connection::adStateOpen);
    EXPECT_EQ(cn->defaultDatabase(), fx().defaultCatalog());
    EXPECT_EQ(cn->properties().value(QString::fromLatin1(db::kThreadingModelProperty)).toInt(),
              db::kFreeThreaded);
    auto catalogs = cn->openSchema(db::SchemaKind::Catalogs);
    EXPECT_TRUE(column(*catalogs, QStringLiteral("CATALOG_NAME")).contains(fx().defaultCatalog()));
    cn->close();
    EXPECT_EQ(cn->state(), db::Connection::adStateClosed);
}

TEST_P(DriverContract, ValuesAndNullsRoundTrip) {
    run(QStringLiteral("CREATE TABLE vals (id INTEGER PRIMARY KEY, big %1, dec %2, d %3, ts %4, "
                       "txt %5, bin %6, dbl %7)")
            .arg(fx().bigIntType(), fx().decimalType(), fx().dateType(), fx().timestampType(),
                 fx().textType(), fx().blobType(), fx().doubleType()));
    // The explicit length keeps the bytes after the first zero. A driver that treats the value as
    // a C string would return it cut short.
    const QByteArray bytes("\x00\x01\xff\x00zero\x00", 10);
    const QString text = QString::fromUtf8("O'Neil \"quoted\" ünïcødé 中文");
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold, so a driver that
    // passes integers through a double returns ...992 and fails. The text's single quote is
    // doubled to stay inside its SQL literal.
    run(QStringLiteral("INSERT INTO vals VALUES (1, 9007199254740993, 12345.6789, %1, %2, '%3', "
                       "%4, -2.5)")
            .arg(fx().dateLiteral(QStringLiteral("2024-02-29")),
                 fx().timestampLiteral(QStringLiteral("2024-02-29 13:45:30")),
                 QString(text).replace(QLatin1String("'"), QLatin1String("''")),
                 fx().blobLiteral(bytes)));
    // Naming only id leaves the seven other columns null for the second row.
    run(QStringLiteral("INSERT INTO vals (id) VALUES (2)"));

    auto rs = query(QStringLiteral("SELECT big, dec, d, ts, txt, bin, dbl FROM vals ORDER BY id"));
    ASSERT_EQ(rs->recordCount(), 2);
    auto f = rs->fields();
    // Asked for in capitals though the query spells it in small letters: field names are matched
    // without regard to case.
    EXPECT_EQ(f.item(QStringLiteral("BIG")).value().toLongLong(), 9007199254740993LL);
    EXPECT_EQ(f.item(QStringLiteral("dec")).value().toString().toDouble(), 12345.6789);
    EXPECT_TRUE(db::isDecimalType(f.item(QStringLiteral("dec")).type()));
    EXPECT_EQ(f.item(QStringLiteral("d")).value().toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(f.item(QStringLiteral("ts")).value().toDateTime().date(), QDate(2024, 2, 29));
    EXPECT_EQ(f.item(QStringLiteral("ts")).value().toDateTime().time(), QTime(13, 45, 30));
    EXPECT_EQ(f.item(QStringLiteral("txt")).value().toString(), text);
    // The size of a text counts UTF-8 bytes, not characters, so the accented and Chinese letters
    // count more than once.
    EXPECT_EQ(f.item(QStringLiteral("txt")).actualSize(), text.toUtf8().size());
    EXPECT_EQ(f.item(QStringLiteral("bin")).value().toByteArray(), bytes);
    EXPECT_EQ(f.item(QStringLiteral("bin")).actualSize(), 10);
    EXPECT_TRUE(db::isBinaryType(f.item(QStringLiteral("bin")).type()));
    EXPECT_EQ(f.item(QStringLiteral("dbl")).value().toDouble(), -2.5);
    rs->moveNext();
    // The same fields object, taken on the first row, must now show the second: it follows the
    // current record instead of keeping the old values.
    for (int i = 0; i < f.count(); ++i) {
        EXPECT_TRUE(f.item(i).isNull()) << i;
        EXPECT_TRUE(f.item(i).value().isNull()) << i;
        EXPECT_EQ(f.item(i).actualSize(), 0) << i;
    }
}

TEST_P(DriverContract, StatementErrorIsRaisedAndListed) {
    try {
        run(fx().badStatement());
        // Reached only if run does not throw; FAIL then leaves the test before the error list is
        // examined.
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_LT(e.number(), 0);
        EXPECT_FALSE(e.description().isEmpty());
        EXPECT_EQ(e.source(), cn->providerName());
    }
    // The error is reported twice, as the exception and in the connection's list. The assertion
    // stops the test here if the list is empty, since first() needs an entry.
    ASSERT_GE(cn->errors().size(), 1);
    EXPECT_FALSE(cn->errors().first().description.isEmpty());
    EXPECT_EQ(cn->errors().first().source, cn->providerName());
    // The connection stays usable and the next operation starts a fresh list.
    auto rs = query(QStringLiteral("SELECT 1 AS one"));
    EXPECT_EQ(rs->fields().item(0).value().toInt(), 1);
    EXPECT_TRUE(cn->errors().isEmpty());
    cn->clearErrors();
}
