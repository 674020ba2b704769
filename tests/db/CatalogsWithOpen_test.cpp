// The catalog list a connection reads on its worker as part of the open:
// the same list a read made afterwards returns, taken once, and only when
// asked for before the open.
#include "SqliteFiles.h"
#include "TestSupport.h"
#include "db/Connection.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>

namespace {

// Names are kept in the order of the recordset, so comparing two results compares their order as
// well. The cursor is moved only when there are rows, and is left at the end.
QStringList catalogNames(db::Recordset& rs) {
    QStringList names;
    const int column = rs.fields().indexOf(QStringLiteral("CATALOG_NAME"));
    if (rs.recordCount() > 0)
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            names.append(rs.currentValue(column).toString());
    return names;
}

enum class OpenWay { Async, InPlace };

// Returns once the connection is open, whichever way was chosen. The ASSERTs leave only this
// function, so a calling test goes on after they fail.
void openBy(db::Connection& cn, OpenWay way) {
    if (way == OpenWay::InPlace) {
        cn.open();
        return;
    }
    // Zero means that no signal has come yet. Any other status ends the wait, a failure included,
    // and the check after it accepts only adStatusOK.
    int status = 0;
    QObject::connect(&cn, &db::Connection::connectComplete,
                     [&](const db::ErrorPtr&, int s) { status = s; });
    cn.openAsync();
    ASSERT_TRUE(waitUntil([&] { return status != 0; }));
    ASSERT_EQ(status, db::Connection::adStatusOK);
}

class CatalogsWithOpen : public ::testing::TestWithParam<OpenWay> {};

TEST_P(CatalogsWithOpen, TheOpenReadsTheListALaterReadReturnsTakenOnce) {
    db::Connection cn;
    cn.setConnectionString(sqliteString(testFolder() + QStringLiteral("/catalogs.db")));
    // Has to come before openBy, since the list is read as part of the open.
    cn.setCatalogsOnOpen(true);
    openBy(cn, GetParam());
    std::optional<db::Connection::OpenedCatalogs> opened = cn.takeOpenedCatalogs();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->current, cn.defaultDatabase());
    ASSERT_TRUE(opened->catalogs);
    // A fresh read on the open connection, to compare with the list the open brought along.
    const std::unique_ptr<db::Recordset> now = cn.openSchema(db::SchemaKind::Catalogs);
    EXPECT_EQ(catalogNames(*opened->catalogs), catalogNames(*now));
    // Without this, two empty lists would count as equal and the test would prove nothing.
    EXPECT_FALSE(catalogNames(*now).isEmpty());
    // Taken: later reads are the caller's own.
    EXPECT_FALSE(cn.takeOpenedCatalogs());
}

TEST_P(CatalogsWithOpen, NothingIsReadUnlessAskedBeforeTheOpen) {
    db::Connection cn;
    cn.setConnectionString(sqliteString(testFolder() + QStringLiteral("/plain.db")));
    openBy(cn, GetParam());
    EXPECT_FALSE(cn.takeOpenedCatalogs());
}

TEST_P(CatalogsWithOpen, AClosedConnectionHoldsNoList) {
    db::Connection cn;
    cn.setConnectionString(sqliteString(testFolder() + QStringLiteral("/closed.db")));
    cn.setCatalogsOnOpen(true);
    openBy(cn, GetParam());
    // The list has not been taken at this point, so it is the close that must discard it.
    cn.close();
    EXPECT_FALSE(cn.takeOpenedCatalogs());
    // Each open reads its own.
    openBy(cn, GetParam());
    // setCatalogsOnOpen was called once only, so the request has to survive the close and apply to
    // the second open.
    EXPECT_TRUE(cn.takeOpenedCatalogs());
}

INSTANTIATE_TEST_SUITE_P(Opens, CatalogsWithOpen,
                         ::testing::Values(OpenWay::Async, OpenWay::InPlace));

}  // namespace
