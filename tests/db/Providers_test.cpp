// Which driver a connection string reaches, and how the layer reads the string.
#include "db/Providers.h"
#include "app/AppError.h"
#include "db/ConnectionParams.h"

#include <gtest/gtest.h>

using db::ConnectionParams;
using db::DriverFor;
using db::DriverKind;

// Builds ConnectionParams from literal strings, passes them to DriverFor and ProviderSourceName,
// and compares the driver kind and the reported name with a table. The next test expects DriverFor
// to throw AppError when a string leads to no driver. The last one checks the parsing that the
// other two rest on.
TEST(Providers, TheProviderKeyChoosesTheDriver) {
    struct Case {
        const char* cn;
        DriverKind kind;
        const char* source;
    } cases[] = {
        {"Provider=SQLite;Data Source=a.db", DriverKind::Sqlite, "SQLite"},
        {"provider = sqlite ;Data Source=a.db", DriverKind::Sqlite, "sqlite"},
        {"Provider=PostgreSQL;Host=h", DriverKind::Postgres, "PostgreSQL"},
        {"Provider=MSDASQL;DSN=x", DriverKind::Odbc, "MSDASQL"},
        {"Provider=MSDASQL.1;Driver={X}", DriverKind::Odbc, "MSDASQL.1"},
        {"DSN=x;UID=u", DriverKind::Odbc, "MSDASQL"},
        {"Driver={SQLite3};Database=a.db", DriverKind::Odbc, "MSDASQL"},
        {"Provider=SQLOLEDB;Data Source=srv", DriverKind::Odbc, "SQLOLEDB"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb", DriverKind::Odbc,
         "Microsoft.Jet.OLEDB.4.0"},
    };
    for (const Case& c : cases) {
        // Spaces and letter case around "provider = sqlite " do not matter, though the source name
        // keeps the case as typed. A DSN or Driver key alone means ODBC, reported as MSDASQL.
        const ConnectionParams p{QString::fromLatin1(c.cn)};
        EXPECT_EQ(DriverFor(p), c.kind) << c.cn;
        EXPECT_EQ(db::ProviderSourceName(p), QString::fromLatin1(c.source)) << c.cn;
    }
}

TEST(Providers, UnknownAndMissingProvidersAreErrors) {
    for (const char* cn : {"Provider=Oracle;Data Source=x", "Data Source=x.db", ""}) {
        try {
            DriverFor(ConnectionParams(QString::fromLatin1(cn)));
            ADD_FAILURE() << cn;
        } catch (const AppError& e) {
            // The message must offer the full list of accepted names, even for an empty string.
            for (const QString& name : db::ProviderNames())
                EXPECT_TRUE(e.description().contains(name)) << e.description().toStdString();
        }
    }
}

TEST(ConnectionParams, ReadsPairsTheProgramsWay) {
    // Keys are trimmed but values keep their spaces, the first of two equal keys wins (UID stays
    // a), and only the first equals sign splits a pair.
    const ConnectionParams p(QStringLiteral(
        " data source = x ;Driver={SQL Server};;UID=a;uid=b;Pwd=a=b;Trusted_Connection"));
    EXPECT_EQ(p.value(QStringLiteral("DATA SOURCE")), QStringLiteral(" x "));
    EXPECT_EQ(p.value(QStringLiteral("driver")), QStringLiteral("{SQL Server}"));
    EXPECT_EQ(p.value(QStringLiteral("UID")), QStringLiteral("a"));
    EXPECT_EQ(p.value(QStringLiteral("PWD")), QStringLiteral("a=b"));
    EXPECT_TRUE(p.contains(QStringLiteral("trusted_connection")));
    EXPECT_EQ(p.value(QStringList{QStringLiteral("Server"), QStringLiteral("Data Source")}),
              QStringLiteral(" x "));
    // The listed keys are left out whatever their case; the empty pair and the second uid are gone
    // too, and a key without a value gains an equals sign.
    EXPECT_EQ(p.toString({QStringLiteral("PWD"), QStringLiteral("driver")}),
              QStringLiteral("data source= x ;UID=a;Trusted_Connection="));
}
