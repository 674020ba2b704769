// The scripted database that window tests use: it must behave like a driver.
#include "FakeDriver.h"
#include "TestSupport.h"
#include "app/AppError.h"
#include "db/Connection.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>

namespace {

// Drives a db::Connection and a db::Recordset over the scripted driver and checks what reaches
// them: rows, cancellation, errors, warnings and features. The script is reached through
// fakeDriver() rather than held by the fixture, so SetUp resets it before each test, lest queued
// answers or open settings carry over. A test scripts an answer before the open or statement that
// uses it; statements find theirs by their text.
class FakeDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakeDriver().reset();
        cn.setConnectionString(fakeConnectionString());
    }
    db::Connection cn;
};

}  // namespace

TEST_F(FakeDriverTest, ScriptedRecordsArriveAsynchronously) {
    cn.open(QStringLiteral("sam"), QStringLiteral("secret"));
    EXPECT_EQ(fakeDriver().lastUser(), QStringLiteral("sam"));
    EXPECT_TRUE(fakeDriver().lastPasswordGiven());
    FakeAnswer a;
    a.columns = {QStringLiteral("id"), QStringLiteral("name")};
    // Only id is given a type; name has none, and its second value is null.
    a.types = {db::adInteger};
    a.rows = {{1, QStringLiteral("one")}, {2, QVariant()}};
    fakeDriver().queueAnswer(QStringLiteral("SELECT"), a);
    db::Recordset rs;
    rs.setSource(QStringLiteral("SELECT"));
    rs.setActiveConnection(&cn);
    rs.open(db::Recordset::adAsyncOpen);
    ASSERT_TRUE(waitUntil([&] { return rs.state() == 1; }));
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.fields().item(0).value().typeId(), QMetaType::Int);
    EXPECT_EQ(fakeDriver().executed(), QStringList{QStringLiteral("SELECT")});
}

TEST_F(FakeDriverTest, DelaysAreCancellableAndErrorsReported) {
    cn.open();
    FakeAnswer slow;
    // A minute, far beyond the three seconds waited below, so the state can reach 0 in time only
    // if the cancel cuts the delay short.
    slow.delayMs = 60000;
    fakeDriver().queueAnswer(QStringLiteral("slow"), slow);
    FakeAnswer bad;
    bad.error = QStringLiteral("scripted failure");
    fakeDriver().queueAnswer(QStringLiteral("bad"), bad);

    db::Recordset rs;
    rs.setSource(QStringLiteral("slow"));
    rs.setActiveConnection(&cn);
    rs.open(db::Recordset::adAsyncOpen);
    rs.cancel();
    ASSERT_TRUE(waitUntil([&] { return rs.state() == 0; }, 3000));
    EXPECT_GE(fakeDriver().cancelCount(), 1);

    try {
        cn.execute(QStringLiteral("bad"));
        FAIL();
    } catch (const AppError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("scripted failure"));
        EXPECT_EQ(e.source(), QStringLiteral("Fake"));
    }
    // The error is both thrown and kept on the connection, as its only entry.
    ASSERT_EQ(cn.errors().size(), 1);
    EXPECT_EQ(cn.errors()[0].sqlState, QStringLiteral("HY000"));
}

TEST_F(FakeDriverTest, OpenFailureThreadingModelAndWarnings) {
    FakeAnswer refuse;
    refuse.error = QStringLiteral("Login failed.");
    fakeDriver().setOpenAnswer(refuse);
    EXPECT_THROW(cn.open(), AppError);
    EXPECT_EQ(cn.state(), 0);

    // An answer without an error replaces the refusal, so the same connection can open after its
    // failed attempt.
    fakeDriver().setOpenAnswer(FakeAnswer());
    fakeDriver().setThreadingModel(2);
    cn.open();
    EXPECT_EQ(cn.properties().value(QStringLiteral("Data Source Object Threading Model")).toInt(),
              2);
    // Asynchrony is the driver's answer, not the property's.
    EXPECT_TRUE(cn.hasFeature(db::DriverFeature::AsyncExecution));
    cn.close();
    fakeDriver().setAsyncExecution(false);
    cn.open();
    EXPECT_FALSE(cn.hasFeature(db::DriverFeature::AsyncExecution));
    FakeAnswer warn;
    warn.recordsAffected = 3;
    warn.warnings = {QStringLiteral("careful")};
    // No answer is queued for "UPDATE", so the default one serves. Its warning does not throw: it
    // lands in errors(), marked as a warning.
    fakeDriver().setDefaultAnswer(warn);
    qint64 affected = 0;
    cn.execute(QStringLiteral("UPDATE"), &affected);
    EXPECT_EQ(affected, 3);
    ASSERT_EQ(cn.errors().size(), 1);
    EXPECT_TRUE(cn.errors()[0].warning);
}
