/*
 * Checks that tags in an SQL text are replaced by values from a recordset over a copy of a SQLite
 * sample database. The tag source holds the recordset, the selected bookmarks and the state of the
 * grid, and the substitution reaches it through a context that can also carry a callback for
 * cancelling. Single-value tags read the current record; set tags walk the selected records or,
 * without a selection, the whole result. The tests compare the finished SQL or the message of the
 * raised error.
 */
#include "records/RecordsTagSource.h"
#include "RaisedMessage.h"
#include "SqliteFiles.h"
#include "TestSupport.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "tags/TagSubstitution.h"

#include <gtest/gtest.h>
#include <QLocale>

#include <memory>

namespace {

// Tag values taken from a real SQLite recordset, as the Database window
// shows it.
class RecordsTagSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        mCn.setConnectionString(sqliteString(
            copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite")), SqliteOpen::Existing));
        mCn.open();
        mRs = mCn.execute(
            QStringLiteral("SELECT TrackId, Name, Composer FROM Track WHERE TrackId IN (1, 2, 7, "
                           "63) ORDER BY TrackId"));
        // The ids and their order fix the bookmarks used below: 0 to 3 stand for tracks 1, 2, 7
        // and 63.
        ASSERT_EQ(mRs->recordCount(), 4);
        mSource.setRecordset(mRs.get());
        mSource.setShown(true);
        mContext.records = &mSource;
    }

    QString substitute(const char* sql) {
        TagKind kinds = 0;
        return SubstituteTags(QString::fromUtf8(sql), kinds, mContext);
    }
    QString message(const char* sql) {
        return raisedMessage([&] { substitute(sql); });
    }

    // Members are destroyed in reverse order, so the context and the source go before the
    // recordset, and the recordset before its connection.
    db::Connection mCn;
    std::unique_ptr<db::Recordset> mRs;
    RecordsTagSource mSource;
    TagContext mContext;
};

TEST_F(RecordsTagSourceTest, CurrentRecordGivesSingleValues) {
    mRs->moveNext();
    mRs->moveNext();
    EXPECT_EQ(substitute("WHERE TrackId = <%=TrackId%>"), QStringLiteral("WHERE TrackId = 7"));
    // The field name matches in either letter case, and the starred form quotes the value and
    // doubles its apostrophe.
    EXPECT_EQ(substitute("WHERE Name = <*=name*>"),
              QStringLiteral("WHERE Name = 'Let''s Get It Up'"));
    mRs->moveLast();
    EXPECT_EQ(substitute("<%=Composer%> <*=Composer*>"), QStringLiteral("NULL NULL"));
}

TEST_F(RecordsTagSourceTest, ValueSetWalksACloneAndLeavesTheGridWhereItIs) {
    mRs->moveNext();
    const db::Recordset::Bookmark before = mRs->bookmark();
    // The set starts at the first record although the current one is the second.
    EXPECT_EQ(substitute("IN {%=TrackId%}"), QStringLiteral("IN (1, 2, 7, 63)"));
    EXPECT_EQ(substitute("{*=Composer*}").left(16), QStringLiteral("('Angus Young, M"));
    EXPECT_TRUE(substitute("{*=Composer*}").endsWith(QStringLiteral("', NULL)")));
    EXPECT_EQ(mRs->bookmark(), before);
    EXPECT_EQ(substitute("<%=TrackId%>"), QStringLiteral("2"));
}

TEST_F(RecordsTagSourceTest, SelectionByBookmarksSurvivesSorting) {
    // The set follows the order of the selection: bookmarks 3, 0 and 2 give 63, 1 and 7.
    mSource.setSelection({3, 0, 2});
    EXPECT_EQ(substitute("{%=TrackId%}"), QStringLiteral("(63, 1, 7)"));
    mRs->setSort(QStringLiteral("TrackId DESC"));
    EXPECT_EQ(substitute("{%=TrackId%}"), QStringLiteral("(63, 1, 7)"))
        << "a bookmark stays with its record";
    mSource.setSelection({});
    EXPECT_EQ(substitute("{%=TrackId%}"), QStringLiteral("(63, 7, 2, 1)"))
        << "all records go in the shown order";
}

TEST_F(RecordsTagSourceTest, CancelDuringTheWalkKeepsThePosition) {
    int calls = 0;
    // Answers yes twice and no on the third call. The count of exactly 3 below also shows that
    // nothing asks again after the refusal.
    mContext.yield = [&] { return ++calls < 3; };
    mRs->moveLast();
    EXPECT_EQ(message("{%=TrackId%}"), QStringLiteral("Cancelled."));
    EXPECT_EQ(calls, 3);
    mContext.yield = {};
    EXPECT_EQ(substitute("<%=TrackId%>"), QStringLiteral("63"));
}

TEST_F(RecordsTagSourceTest, GridStateDecidesTheMessages) {
    EXPECT_EQ(message("<%=Missing%>"), QStringLiteral("Field 'Missing' not available."));
    // The recordset still has a current record here, but the grid's new-record row takes
    // precedence over it.
    mSource.setAtNewRecord(true);
    EXPECT_EQ(message("<%=TrackId%>"), QStringLiteral("Select an existing record."));
    mSource.setAtNewRecord(false);
    mSource.setShown(false);
    EXPECT_EQ(message("<%=TrackId%>"), QStringLiteral("No records available."));
    mSource.setShown(true);
    mRs->close();
    EXPECT_EQ(message("<%=TrackId%>"), QStringLiteral("No records available."))
        << "a closed recordset shows nothing";
    mSource.setRecordset(nullptr);
    EXPECT_EQ(message("<%=TrackId%>"), QStringLiteral("No records available."));
}

TEST_F(RecordsTagSourceTest, EmptyResult) {
    auto none = mCn.execute(QStringLiteral("SELECT TrackId FROM Track WHERE 0"));
    mSource.setRecordset(none.get());
    EXPECT_EQ(message("{%=TrackId%}"), QStringLiteral("No data available."));
    // The field is looked up before a record is needed, so an unknown name is reported even for an
    // empty result.
    EXPECT_EQ(message("<%=Nope%>"), QStringLiteral("Field 'Nope' not available."));
}

TEST_F(RecordsTagSourceTest, ValuesOfEveryStorageClass) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the integer must not pass
    // through one. Bytes and NULL read alike in both tag forms.
    auto values = mCn.execute(QStringLiteral(
        "SELECT 1.5 AS R, X'0AFF' AS B, NULL AS N, 'it''s' AS T, 9007199254740993 AS I"));
    mSource.setRecordset(values.get());
    EXPECT_EQ(substitute("<%=R%> <%=B%> <%=N%> <%=T%> <%=I%>"),
              QStringLiteral("1.5 X'0AFF' NULL it's 9007199254740993"));
    EXPECT_EQ(substitute("<*=R*> <*=B*> <*=N*> <*=T*>"),
              QStringLiteral("'1.5' X'0AFF' NULL 'it''s'"));
}

TEST_F(RecordsTagSourceTest, BookmarkOfNoRecordFailsTheSet) {
    mRs->moveNext();
    // Bookmark 0 exists and 99 does not. One bad bookmark fails the whole set, leaves kinds at 0
    // and keeps the current record.
    mSource.setSelection({0, 99});
    TagKind kinds = 0;
    EXPECT_THROW(SubstituteTags(QStringLiteral("{%=TrackId%}"), kinds, mContext), AppError);
    EXPECT_EQ(kinds, 0);
    EXPECT_EQ(substitute("<%=TrackId%>"), QStringLiteral("2"));
}

TEST_F(RecordsTagSourceTest, DatesAndDecimalsInAGermanLocale) {
    const QLocale saved;
    // German writes a decimal comma, which in SQL would turn (1.98, 3.96) into four values, so the
    // numbers must keep their point.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto invoices = mCn.execute(QStringLiteral(
        "SELECT InvoiceDate, Total, Total * 1.0 AS Amount FROM Invoice WHERE InvoiceId IN (1, 2) "
        "ORDER BY InvoiceId"));
    mSource.setRecordset(invoices.get());
    const QString text = substitute("{*=InvoiceDate*} {%=Total%} {%=Amount%}");
    // The default locale is shared by the whole process, so it is put back before the comparison.
    QLocale::setDefault(saved);
    EXPECT_EQ(
        text,
        QStringLiteral("('2021-01-01 00:00:00', '2021-01-02 00:00:00') (1.98, 3.96) (1.98, 3.96)"));
}

}  // namespace
