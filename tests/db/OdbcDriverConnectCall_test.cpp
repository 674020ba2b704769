// How the ODBC driver calls the driver manager to connect. This executable
// stands between the program and the manager's SQLDriverConnectW: it notes the
// arguments and passes the call on.
#include "TestSupport.h"
#include "db/Connection.h"
#include "db/OdbcDriver.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace {

struct ConnectCall {
    int calls = 0;
    SQLWCHAR* out = nullptr;
    SQLSMALLINT outMax = 0;
    SQLSMALLINT* outLen = nullptr;
};

ConnectCall gLastConnect;

}  // namespace

extern "C" SQLRETURN SQL_API SQLDriverConnectW(SQLHDBC dbc, SQLHWND window, SQLWCHAR* in,
                                               SQLSMALLINT inLen, SQLWCHAR* out, SQLSMALLINT outMax,
                                               SQLSMALLINT* outLen, SQLUSMALLINT completion) {
    ++gLastConnect.calls;
    gLastConnect.out = out;
    gLastConnect.outMax = outMax;
    gLastConnect.outLen = outLen;
    using Fn = SQLRETURN(SQL_API*)(SQLHDBC, SQLHWND, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT,
                                   SQLSMALLINT*, SQLUSMALLINT);
    static const auto manager = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "SQLDriverConnectW"));
    return manager(dbc, window, in, inLen, out, outMax, outLen, completion);
}

namespace {

// Some drivers (MDBTools on an Access file) write a completed connection
// string past the end of whatever buffer the manager hands on; the program
// never reads it, so it gives none.
TEST(OdbcDriverConnectCall, TheManagerIsGivenNoBufferForTheCompletedString) {
    if (!db::OdbcSession::installedDrivers().contains(QLatin1String("MDBTools")))
        GTEST_SKIP() << "the MDBTools ODBC driver is not installed";
    db::Connection cn;
    cn.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                           copyTestData(QStringLiteral("access/testV1997.mdb")));
    gLastConnect = {};
    cn.open();
    EXPECT_EQ(cn.state(), db::Connection::adStateOpen);
    ASSERT_EQ(gLastConnect.calls, 1);
    EXPECT_EQ(gLastConnect.out, nullptr);
    EXPECT_EQ(gLastConnect.outMax, 0);
    EXPECT_EQ(gLastConnect.outLen, nullptr);
}

}  // namespace
