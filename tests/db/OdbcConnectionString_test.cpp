// How the program's connection strings become the ODBC driver manager's.
#include "db/OdbcConnectionString.h"
#include "RaisedMessage.h"
#include "TestSupport.h"
#include "db/ConnectionParams.h"

#include <gtest/gtest.h>
#include <QFile>

using db::ConnectionParams;
using db::OdbcConnectionString;

namespace {

// Checks the translation of ADO-style connection strings into the strings an ODBC driver manager
// takes. The build helper parses the input, settles the provider and passes it on with the
// credentials and a list of installed drivers, so the results do not depend on what the machine
// has. The tests compare whole output strings, including the order of the keys, for plain ODBC,
// SQL Server and Access providers. Others check the error texts for absent drivers and files, the
// masking of passwords and the bracing of values.
const QStringList kDebianDrivers{"FreeTDS",         "PostgreSQL ANSI", "PostgreSQL Unicode",
                                 "MariaDB Unicode", "SQLite",          "SQLite3",
                                 "MDBTools"};

// An absent or blank Provider counts as MSDASQL, so a string with only a DSN or Driver takes the
// plain ODBC path. The default driver list has FreeTDS and MDBTools but no Microsoft driver, which
// decides the SQL Server results below.
QString build(const QString& cs, const QString& user = {}, const QString& password = {},
              const QStringList& drivers = kDebianDrivers) {
    const ConnectionParams params(cs);
    QString provider = params.value(QStringLiteral("Provider")).trimmed();
    if (provider.isEmpty())
        provider = QStringLiteral("MSDASQL");
    return OdbcConnectionString::build(params, provider, user, password, drivers);
}

// The user and password stand for the arguments of the Open call, with an empty string meaning
// none given; they are kept apart from the credentials inside the connection string.
struct Case {
    const char* what;
    const char* in;
    const char* user;
    const char* password;
    const char* out;
};

}  // namespace

TEST(OdbcConnectionString, MapsProvidersOntoOdbcStrings) {
    // Credentials from the Open call replace the value of an existing UID or PWD in its place and
    // are otherwise added at the end. Values that need it are braced with the closing brace
    // doubled, so a;b}c becomes {a;b}}c}. For FreeTDS, srv,1444 is split into Server=srv and
    // Port=1444, and TDS_Version=7.4 is added unless the string names a version. A trusted
    // connection drops the user and password even when the Open call gives them.
    const Case cases[] = {
        {"DSN passes through without the provider", "Provider=MSDASQL;DSN=sales;UID=u;PWD=p", "",
         "", "DSN=sales;UID=u;PWD=p"},
        {"no provider with a driver", "Driver={SQLite3};Database=/tmp/a.db", "", "",
         "Driver={SQLite3};Database=/tmp/a.db"},
        {"driver name in another case takes the installed spelling",
         "Driver={mariadb unicode};Server=h", "", "", "Driver={MariaDB Unicode};Server=h"},
        {"a driver in two pairs of braces", "Driver={{MDBTools}};DBQ=/x.mdb", "", "",
         "Driver={MDBTools};DBQ=/x.mdb"},
        {"Data Source is the DSN when nothing else names one", "Provider=MSDASQL;Data Source=srv",
         "", "", "DSN=srv"},
        {"ADO names of user, password and catalog",
         "Provider=MSDASQL.1;DSN=d;User ID=u;Password=p;Initial Catalog=c", "", "",
         "DSN=d;UID=u;PWD=p;Database=c"},
        {"the Open call's user and password win", "DSN=d;UID=old;PWD=old", "new", "secret",
         "DSN=d;UID=new;PWD=secret"},
        {"user and password are added when missing", "DSN=d", "u", "p", "DSN=d;UID=u;PWD=p"},
        {"a password with separators is braced", "DSN=d", "u", "a;b}c", "DSN=d;UID=u;PWD={a;b}}c}"},
        {"ADO-only keys are dropped", "Provider=MSDASQL;DSN=d;Persist Security Info=False", "", "",
         "DSN=d"},
        {"SQL Server through FreeTDS",
         "Provider=SQLOLEDB;Data Source=srv,1444;Initial Catalog=db;User ID=sa;Password=pw;"
         "Network Library=dbmssocn",
         "", "", "Driver={FreeTDS};Server=srv;Port=1444;Database=db;UID=sa;PWD=pw;TDS_Version=7.4"},
        {"SQL Server with the Open call's credentials", "Provider=SQLOLEDB.1;Server=srv;User ID=a",
         "b", "c", "Driver={FreeTDS};Server=srv;TDS_Version=7.4;UID=b;PWD=c"},
        {"SQL Server trusted: no user or password",
         "Provider=SQLOLEDB;Data Source=srv;Integrated Security=SSPI", "u", "p",
         "Driver={FreeTDS};Server=srv;Trusted_Connection=Yes;TDS_Version=7.4"},
        {"SQL Server, Trusted_Connection in any case",
         "Provider=sqloledb;Data Source=(local);Trusted_Connection=YES", "", "",
         "Driver={FreeTDS};Server=127.0.0.1;Trusted_Connection=Yes;TDS_Version=7.4"},
        {"SQL Server keeps a given TDS version and application name",
         "Provider=SQLOLEDB;Data Source=srv;TDS_Version=7.2;Application Name=Dorvex", "", "",
         "Driver={FreeTDS};Server=srv;APP=Dorvex;TDS_Version=7.2"},
    };
    // Uses EXPECT with the row's description, so one failing row does not hide the results of the
    // rows after it.
    for (const Case& c : cases) {
        EXPECT_EQ(build(QString::fromUtf8(c.in), QString::fromUtf8(c.user),
                        QString::fromUtf8(c.password)),
                  QString::fromUtf8(c.out))
            << c.what;
    }
}

TEST(OdbcConnectionString, PrefersMicrosoftsSqlServerDriverAndKeepsItsPortSyntax) {
    // The wanted driver stands last, so taking the first match in the list would fail, as would
    // preferring 17 over 18.
    const QStringList drivers{"FreeTDS", "ODBC Driver 17 for SQL Server",
                              "ODBC Driver 18 for SQL Server"};
    EXPECT_EQ(OdbcConnectionString::sqlServerDriver(drivers),
              QStringLiteral("ODBC Driver 18 for SQL Server"));
    // Unlike FreeTDS, this driver gets the port inside Server after a comma, and no TDS_Version is
    // added.
    EXPECT_EQ(
        build(QStringLiteral("Provider=SQLOLEDB;Data Source=srv,1444;User ID=u"), {}, {}, drivers),
        QStringLiteral("Driver={ODBC Driver 18 for SQL Server};Server=srv,1444;UID=u"));
    EXPECT_EQ(OdbcConnectionString::sqlServerDriver({"TDS"}), QStringLiteral("TDS"));
    // An empty name means that no listed driver can reach SQL Server.
    EXPECT_TRUE(OdbcConnectionString::sqlServerDriver({"SQLite3"}).isEmpty());
}

TEST(OdbcConnectionString, JetFilesGoToMdbTools) {
    // The file has to exist because build raises an error for a missing one; its content does not
    // matter here, so it stays empty.
    QFile file(testFolder() + QStringLiteral("/data.mdb"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Only the driver and the path remain: the Open call's user and password and the Jet database
    // password are all left out.
    EXPECT_EQ(build(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                        file.fileName() + QStringLiteral(";Jet OLEDB:Database Password=x"),
                    QStringLiteral("Admin"), QStringLiteral("pw")),
              QStringLiteral("Driver={MDBTools};DBQ=") + file.fileName());
    EXPECT_EQ(
        build(QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=") + file.fileName()),
        QStringLiteral("Driver={MDBTools};DBQ=") + file.fileName());
}

TEST(OdbcConnectionString, MissingDriversAndFilesAreClearErrors) {
    const QString noDriver =
        raisedMessage([] { build(QStringLiteral("Driver={Oracle 19};DBQ=x")); });
    EXPECT_TRUE(noDriver.contains(QLatin1String("'Oracle 19' is not installed")))
        << noDriver.toStdString();
    // The installed names are joined in the order of the list, so three neighbours of
    // kDebianDrivers appear side by side.
    EXPECT_TRUE(noDriver.contains(QLatin1String("MariaDB Unicode, SQLite, SQLite3")))
        << noDriver.toStdString();

    const QString noSqlServer = raisedMessage(
        [] { build(QStringLiteral("Provider=SQLOLEDB;Data Source=s"), {}, {}, {"SQLite3"}); });
    EXPECT_TRUE(noSqlServer.contains(QLatin1String("No ODBC driver for SQL Server")))
        << noSqlServer.toStdString();
    EXPECT_TRUE(noSqlServer.contains(QLatin1String("Installed ODBC drivers: SQLite3.")))
        << noSqlServer.toStdString();

    // The empty driver list is reported as (none). The test creates no /x.mdb, yet the message is
    // about the driver, so the driver is checked before the file.
    const QString noMdbTools = raisedMessage([] {
        build(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/x.mdb"), {}, {}, {});
    });
    EXPECT_TRUE(noMdbTools.contains(QLatin1String("'MDBTools'"))) << noMdbTools.toStdString();
    EXPECT_TRUE(noMdbTools.contains(QLatin1String("(none)"))) << noMdbTools.toStdString();

    // The default list includes MDBTools, so the call gets past the driver check and fails on the
    // file.
    const QString missingFile = testFolder() + QStringLiteral("/missing.mdb");
    EXPECT_EQ(
        raisedMessage([&] {
            build(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + missingFile);
        }),
        QStringLiteral("The database file '%1' does not exist.").arg(missingFile));
    EXPECT_EQ(raisedMessage([] { build(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0")); }),
              QStringLiteral("The connection string names no database file (Data Source)."));
}

TEST(OdbcConnectionString, MaskedHidesEveryPassword) {
    // Keys match in any case and a repeated one collapses into the first: PWD=secret;pwd=again
    // leaves a single PWD=***.
    EXPECT_EQ(OdbcConnectionString::masked(QStringLiteral("DSN=d;UID=u;PWD=secret;pwd=again")),
              QStringLiteral("DSN=d;UID=u;PWD=***"));
    // The key keeps the spelling it was given; only its value is replaced.
    EXPECT_EQ(OdbcConnectionString::masked(QStringLiteral("Server=s;Password=secret")),
              QStringLiteral("Server=s;Password=***"));
}

TEST(OdbcConnectionString, BracesOnlyWhatNeedsThem) {
    EXPECT_EQ(OdbcConnectionString::braced(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(OdbcConnectionString::braced(QStringLiteral("a=b")), QStringLiteral("{a=b}"));
    EXPECT_EQ(OdbcConnectionString::braced(QStringLiteral(" lead")), QStringLiteral("{ lead}"));
    // The brace is doubled and then wrapped in a pair, which makes four characters out of one.
    EXPECT_EQ(OdbcConnectionString::braced(QStringLiteral("}")), QStringLiteral("{}}}"));
    // Blanks outside the braces are trimmed before the pair is removed, while the blank inside the
    // name stays.
    EXPECT_EQ(OdbcConnectionString::unbraced(QStringLiteral(" {SQL Server} ")),
              QStringLiteral("SQL Server"));
}
