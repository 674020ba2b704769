// The rules that differ by engine, asked of the dialect each engine's driver
// reports when the connection opens: how the schema tree names tables, which
// tables are the engine's own, the BLOB limit and the read-only rule. Real
// connections where the engine runs here (SQLite, the private PostgreSQL
// server, the private MariaDB through ODBC, Access files through MDBTools);
// SQL Server as the dialect its DBMS name gives.
#include "OdbcMariaDbFixture.h"
#include "PostgresFixture.h"
#include "SqliteFixture.h"
#include "TestSupport.h"

#include "connections/OdbcEnumeration.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/SqlDialect.h"
#include "records/BlobFiles.h"
#include "records/ReadOnlySource.h"
#include "schema/ConnectionCatalog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using db::Engine;
using db::SqlDialect;

namespace {

constexpr qint64 kNoLimit = 0x7fffffffffffLL;  // what memory allows
constexpr qint64 kServerLimit = -1;            // the server's max_allowed_packet

// A table name with its catalog and schema.
struct Name {
    const char* catalog;
    const char* schema;
    const char* name;
};

struct Rules {
    Engine engine;
    bool caseSensitive;
    const char* defaultSchema;
    Name systemTable;
    Name userTable;
    qint64 blobLimit;  // kServerLimit: read from the server
    const char* blobLimitText;
    const char* readOnlyReason;  // on a writable database
};

const Rules kRules[] = {
    {Engine::SQLite,
     false,
     "",
     {"main", "", "sqlite_sequence"},
     {"main", "", "albums"},
     1000000000,
     "SQLite's limit of 1,000,000,000 bytes",
     ""},
    {Engine::PostgreSQL,
     true,
     "public",
     {"db", "pg_catalog", "pg_class"},
     {"db", "public", "orders"},
     1073741823,
     "PostgreSQL's limit of 1 GB (1,073,741,823 bytes) for bytea",
     ""},
    {Engine::MariaDB,
     true,
     "",
     {"mysql", "", "user"},
     {"shop", "", "user"},
     kServerLimit,
     "the server's max_allowed_packet of ",
     ""},
    {Engine::SqlServer,
     false,
     "dbo",
     {"db", "sys", "objects"},
     {"db", "dbo", "Orders"},
     kNoLimit,
     "",
     ""},
    {Engine::Access,
     false,
     "",
     {"", "", "MSysObjects"},
     {"", "", "Orders"},
     kNoLimit,
     "",
     "Read-only: Access files are read through MDBTools, which cannot write."},
};

const Rules& rulesOf(Engine engine) {
    for (const Rules& r : kRules) {
        if (r.engine == engine)
            return r;
    }
    throw std::logic_error("no rules for the engine");
}

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

bool isSystem(const SqlDialect& d, const Name& n) {
    return d.isSystemTable(text(n.catalog), text(n.schema), text(n.name));
}

// The answers a dialect gives by itself, without a server.
void expectDialectRules(const SqlDialect& d, const Rules& r) {
    const SchemaNaming naming = NamingFor(d);
    EXPECT_EQ(naming.caseSensitive, r.caseSensitive);
    EXPECT_EQ(naming.defaultSchema, text(r.defaultSchema));
    EXPECT_TRUE(isSystem(d, r.systemTable));
    EXPECT_FALSE(isSystem(d, r.userTable));
    if (r.blobLimit == kServerLimit) {
        EXPECT_EQ(d.blobLimit(), 0);
        EXPECT_EQ(d.blobLimitVariable(), QStringLiteral("max_allowed_packet"));
    } else {
        EXPECT_EQ(d.blobLimit(), r.blobLimit == kNoLimit ? 0 : r.blobLimit);
        EXPECT_EQ(d.blobLimitText(), text(r.blobLimitText));
        EXPECT_TRUE(d.blobLimitVariable().isEmpty());
    }
    EXPECT_EQ(d.cannotWrite(), !QByteArray(r.readOnlyReason).isEmpty());
}

// A real engine: the connection string of a fresh database, or why there is
// none here.
struct RealEngine {
    const char* name;
    Engine engine;
    std::function<QString(QString& why)> connectionString;
};

QString fromFixture(DriverFixture& fixture, QString& why) {
    why = fixture.unavailableReason();
    return why.isEmpty() ? fixture.freshDatabase() : QString();
}

const RealEngine kRealEngines[] = {
    {"SQLite", Engine::SQLite,
     [](QString& why) {
         static SqliteFixture fixture;
         return fromFixture(fixture, why);
     }},
    {"PostgreSQL", Engine::PostgreSQL,
     [](QString& why) {
         static PostgresFixture fixture;
         return fromFixture(fixture, why);
     }},
    {"OdbcMariaDb", Engine::MariaDB,
     [](QString& why) {
         static OdbcMariaDbFixture fixture;
         return fromFixture(fixture, why);
     }},
    {"AccessThroughMdbTools", Engine::Access,
     [](QString& why) {
         if (!OdbcEnumeration::list().drivers.contains(QStringLiteral("MDBTools"))) {
             why = QStringLiteral("the MDBTools ODBC driver is not installed");
             return QString();
         }
         return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                copyTestData(QStringLiteral("access/testV1997.mdb"));
     }},
};

class EngineRules : public ::testing::TestWithParam<RealEngine> {};

std::string engineName(const ::testing::TestParamInfo<RealEngine>& info) {
    return info.param.name;
}

}  // namespace

TEST_P(EngineRules, TheOpenConnectionsDialectAnswersForItsEngine) {
    QString why;
    const QString cs = GetParam().connectionString(why);
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    db::Connection cn;
    cn.setConnectionString(cs);
    cn.open();
    const Rules& r = rulesOf(GetParam().engine);
    ASSERT_EQ(cn.dialect().engine(), r.engine);
    expectDialectRules(cn.dialect(), r);

    // And so do the schema tree, BLOB loading and the read-only rule.
    const SchemaNaming naming = ConnectionCatalog(cn).naming();
    EXPECT_EQ(naming.caseSensitive, r.caseSensitive);
    EXPECT_EQ(naming.defaultSchema, text(r.defaultSchema));
    const BlobLimit limit = BlobSizeLimit(cn);
    if (r.blobLimit == kServerLimit) {
        auto rs = cn.execute(QStringLiteral("SELECT @@max_allowed_packet"));
        ASSERT_TRUE(rs && !rs->eof());
        EXPECT_EQ(limit.bytes, rs->currentValue(0).toLongLong());
        EXPECT_TRUE(limit.limitText.startsWith(text(r.blobLimitText)))
            << limit.limitText.toStdString();
    } else {
        EXPECT_EQ(limit.bytes, r.blobLimit);
        EXPECT_EQ(limit.limitText, text(r.blobLimitText));
    }
    EXPECT_EQ(ReadOnlySourceReason(cn), text(r.readOnlyReason));
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineRules, ::testing::ValuesIn(kRealEngines), engineName);

// Engines without a server here: the dialect their ODBC driver's DBMS name
// gives.
TEST(EngineRules, DialectsToldByTheDbmsNameAnswerForTheirEngine) {
    const struct {
        const char* dbms;
        Engine engine;
    } cases[] = {
        {"Microsoft SQL Server", Engine::SqlServer},
        {"MDBTOOLS", Engine::Access},
        {"ACCESS", Engine::Access},
        {"SQLite", Engine::SQLite},
        {"PostgreSQL", Engine::PostgreSQL},
        {"MariaDB", Engine::MariaDB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dbms);
        const SqlDialect d = SqlDialect::fromOdbc(text(c.dbms), QStringLiteral("\""));
        ASSERT_EQ(d.engine(), c.engine);
        expectDialectRules(d, rulesOf(c.engine));
    }
}
