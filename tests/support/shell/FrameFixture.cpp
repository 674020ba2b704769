/*
 * Sets up and takes down the main frame around each test and opens Database windows in it.
 * addSqlite() prepares a database file and hands its connection string to connect(), which makes
 * the window.
 */
#include "FrameFixture.h"

#include "SqliteFiles.h"
#include "TestSupport.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "editor/ui/frmMain.h"
#include "query/ui/dlgAsync.h"
#include "query/ui/frmRecords.h"
#include "shell/frmMDI.h"

// Defined here, where frmMDI is a complete type: the header only declares it, and the unique_ptr
// member needs the full class to delete it.
FrameTest::FrameTest() = default;
FrameTest::~FrameTest() = default;

void FrameTest::SetUp() {
    frame = std::make_unique<frmMDI>();
    frame->show();
    frame->Form_Load();
    sql = qobject_cast<frmMain*>(frame->sqlWindow());
    ASSERT_NE(sql, nullptr);
}

// The windows go before the frame that lists them.
void FrameTest::TearDown() {
    for (frmRecords* w : frame->databaseWindows())
        delete w;
    frame.reset();
}

frmRecords* FrameTest::addSqlite(const QString& caption, bool withTable) {
    const QString cn =
        sqliteString(testFolder() + QLatin1Char('/') + caption + QStringLiteral(".db"));
    if (withTable) {
        // The setup connection is destroyed at the end of this block, before the window connects.
        // A caption used twice in one test names the same file, where CREATE TABLE would fail.
        db::Connection setup;
        setup.setConnectionString(cn);
        setup.open();
        setup.execute(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)"));
        setup.execute(QStringLiteral("INSERT INTO t(v) VALUES ('one'), ('two')"));
    }
    return connect(cn, caption);
}

frmRecords* FrameTest::connect(const QString& cn, const QString& caption) {
    auto* w = frame->NewDatabaseWindow();
    // A failed connection marks the test as failed but still returns the window.
    EXPECT_TRUE(w->Connect(cn, QString(), QString(), caption, false));
    return w;
}
