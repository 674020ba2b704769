/*
 * Checks how five connection string builders split a string into dialog fields and put it together
 * again. A table drives one loop: each case picks a builder, passes it an input through begin,
 * compares the listed fields, applies the user's changes and then either accepts or leaves. What
 * cnStr gives at the end must equal the expected text exactly, so the order and spelling of the
 * keys count too. Both tests set jetProvider in the shared globals before they ask a builder for
 * anything, so neither depends on the other having run. The second test pins the provider and
 * network library lists.
 */
#include "app/AppGlobals.h"
#include "connections/AccessCnBuilder.h"
#include "connections/GenericCnBuilder.h"
#include "connections/OdbcCnBuilder.h"
#include "connections/SqlServerCnBuilder.h"
#include "connections/SqliteCnBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One value for each builder class. A kind added here needs its own case in make, because the loop
// uses the pointer it gets without checking it.
enum class Kind { Odbc, SqlServer, Access, Sqlite, Generic };
// Cancel has no call of its own: the loop merely skips accept. A cancelled case therefore shows
// that setField alone does not touch the string that begin was given.
enum class Press { Ok, Cancel };

using Fields = std::vector<std::pair<QString, QString>>;

// One dialog session written as data. The two field lists belong to different moments:
// expectedFields is compared before any change is made, so it describes only what begin read from
// the input.
struct Case {
    const char* name;
    Kind kind;
    QString input;
    Fields expectedFields;  // after the read-back (only those listed)
    // Applied from first to last, so a mode switch such as optDSNless comes before the driver that
    // is typed under it.
    Fields changes;         // what the user types or clicks
    Press press;
    // With Cancel, or with OK while a required field is empty, this repeats the input, unknown
    // keys included: "UID=u;Extra=1" comes back whole because no DSN was given.
    QString expected;  // the string GetCnStr returns
};

// Returns the builder through its base class, so the loop can drive each kind with the same five
// calls: begin, field, setField, accept and cnStr.
std::unique_ptr<CnStrBuilder> make(Kind kind) {
    switch (kind) {
        case Kind::Odbc:
            return std::make_unique<OdbcCnBuilder>();
        case Kind::SqlServer:
            return std::make_unique<SqlServerCnBuilder>();
        case Kind::Access:
            return std::make_unique<AccessCnBuilder>();
        case Kind::Sqlite:
            return std::make_unique<SqliteCnBuilder>();
        case Kind::Generic:
            return std::make_unique<GenericCnBuilder>();
    }
    // Each listed kind has returned by now; this covers a value outside the enumeration.
    return nullptr;
}

// Runs the whole table in one test. The checks inside the loop are EXPECTs that print the case's
// name, so one failing case does not hide those after it.
TEST(CnStrBuilders, ReadBackChangesAndComposition) {
    // The Access cases expect this text as their provider whatever the input named:
    // "Provider=X;Data Source=/d/a.mdb;Mode=Read" comes out with this provider and the file, and
    // without Mode.
    globals().jetProvider = "Microsoft.Jet.OLEDB.4.0";
    // Serves as both input and expected result of the cancel cases. Extra=1 is there because an
    // accepted string is composed from the known fields alone, so a builder that recomposed on
    // cancel would lose that key and fail.
    const QString keep = "Provider=SQLOLEDB;Data Source=srv;Extra=1";
    // Inputs use synonyms and mixed case on purpose, while the expected strings hold the keys each
    // builder writes itself. ODBC reads "Data Source=srv" into cboDSN and writes "DSN=srv"; the
    // generic builder reads "Server=s" into txtDataSource and writes "Data Source=s". ODBC strips
    // one pair of braces on reading and adds one on writing, so "{SQL Server}" survives a round
    // trip, a typed "{SQLite3}" becomes "{{SQLite3}}", and a lone "{" stays and becomes "{{}". For
    // SQL Server a trusted login leaves user and password out. The generic builder requires no
    // field, so with all of them empty OK gives an empty string.
    const std::vector<Case> cases = {
        // ODBC
        {"odbc: Data Source is a DSN synonym",
         Kind::Odbc,
         "Provider=SQLOLEDB;Data Source=srv",
         {{"optDSN", "1"}, {"optDSNless", "0"}, {"cboDSN", "srv"}, {"cboDriver", ""}},
         {},
         Press::Ok,
         "DSN=srv"},
        {"odbc: DSN-less read back without braces",
         Kind::Odbc,
         "Driver={SQL Server};Server=a;UID=u",
         {{"optDSNless", "1"},
          {"cboDriver", "SQL Server"},
          {"txtServer", "a"},
          {"txtUsername", "u"}},
         {},
         Press::Ok,
         "Driver={SQL Server};Server=a;UID=u"},
        {"odbc: typed braces get a second pair",
         Kind::Odbc,
         "",
         {{"optDSN", "1"}},
         {{"optDSNless", "1"}, {"cboDriver", "{SQLite3}"}},
         Press::Ok,
         "Driver={{SQLite3}}"},
        {"odbc: driver without braces kept as is",
         Kind::Odbc,
         "Driver=SQLite3;Database=/x.db",
         {{"cboDriver", "SQLite3"}, {"txtDatabase", "/x.db"}},
         {},
         Press::Ok,
         "Driver={SQLite3};Database=/x.db"},
        {"odbc: full DSN-less string",
         Kind::Odbc,
         "",
         {},
         {{"optDSNless", "1"},
          {"cboDriver", "SQL Server"},
          {"txtServer", "srv"},
          {"txtDatabase", "db"},
          {"txtUsername", "sa"}},
         Press::Ok,
         "Driver={SQL Server};Server=srv;Database=db;UID=sa"},
        {"odbc: DSN mode leaves driver and server out",
         Kind::Odbc,
         "Driver={X};Server=s;DSN=d;Initial Catalog=c;User ID=u;Password=p",
         {{"cboDSN", "d"}, {"txtDatabase", "c"}, {"txtUsername", "u"}, {"txtPassword", "p"}},
         {{"optDSNless", "0"}},
         Press::Ok,
         "DSN=d;Database=c;UID=u;Pwd=p"},
        {"odbc: the MariaDB driver's TLS keys follow the login",
         Kind::Odbc,
         "Driver={MariaDB Unicode};Server=db;SSLVERIFY=yes;SslCa=/ca.pem;TLSKEYPWD=k",
         {{"chkSslVerify", "1"},
          {"chkForceTls", "0"},
          {"txtSslCa", "/ca.pem"},
          {"txtTlsKeyPassword", "k"}},
         {{"chkForceTls", "1"}, {"txtSslCert", "/c.pem"}, {"txtSslKey", "/c.key"}},
         Press::Ok,
         "Driver={MariaDB Unicode};Server=db;FORCETLS=1;SSLCA=/ca.pem;SSLVERIFY=1;SSLCERT=/c.pem;"
         "SSLKEY=/c.key;TLSKEYPWD=k"},
        {"odbc: empty DSN, OK does nothing",
         Kind::Odbc,
         "UID=u;Extra=1",
         {},
         {},
         Press::Ok,
         "UID=u;Extra=1"},
        {"odbc: empty driver in DSN-less mode, OK does nothing",
         Kind::Odbc,
         "DSN=x",
         {},
         {{"optDSNless", "1"}},
         Press::Ok,
         "DSN=x"},
        {"odbc: a lone brace is not stripped",
         Kind::Odbc,
         "Driver={",
         {{"cboDriver", "{"}},
         {},
         Press::Ok,
         "Driver={{}"},
        {"odbc: cancel keeps everything",
         Kind::Odbc,
         keep,
         {},
         {{"cboDSN", "other"}},
         Press::Cancel,
         keep},
        // SQL Server
        {"sqlsrv: Integrated Security counts as trusted",
         Kind::SqlServer,
         "Server=s;Integrated Security=sspi;UID=u;Pwd=p",
         {{"chkTrusted", "1"}, {"txtUsername", ""}, {"txtPassword", ""}},
         {},
         Press::Ok,
         "Provider=SQLOLEDB;Server=s;Trusted_Connection=yes"},
        {"sqlsrv: Trusted_Connection in any case",
         Kind::SqlServer,
         "Data Source=s;Trusted_Connection=YES",
         {{"chkTrusted", "1"}, {"txtServer", "s"}},
         {},
         Press::Ok,
         "Provider=SQLOLEDB;Server=s;Trusted_Connection=yes"},
        {"sqlsrv: not trusted, user and password",
         Kind::SqlServer,
         "Server=s;Initial Catalog=c;User ID=u;Password=p;Trusted_Connection=no",
         {{"chkTrusted", "0"}, {"txtDatabase", "c"}, {"txtUsername", "u"}, {"txtPassword", "p"}},
         {},
         Press::Ok,
         "Provider=SQLOLEDB;Server=s;Database=c;UID=u;Pwd=p"},
        {"sqlsrv: chosen network library writes its code",
         Kind::SqlServer,
         "",
         {},
         {{"txtServer", "srv"}, {"chkTrusted", "1"}, {"cboNetLib", "DBMSSOCN (TCP/IP)"}},
         Press::Ok,
         "Provider=SQLOLEDB;Server=srv;Trusted_Connection=yes;Network Library=DBMSSOCN"},
        {"sqlsrv: stored code read back and written",
         Kind::SqlServer,
         "Server=s;Network Library=dbmssocn",
         {{"cboNetLib", "dbmssocn"}},
         {},
         Press::Ok,
         "Provider=SQLOLEDB;Server=s;Network Library=dbmssocn"},
        {"sqlsrv: checking trusted drops typed user",
         Kind::SqlServer,
         "Server=s;UID=u;Pwd=p",
         {{"txtUsername", "u"}},
         {{"chkTrusted", "1"}},
         Press::Ok,
         "Provider=SQLOLEDB;Server=s;Trusted_Connection=yes"},
        {"sqlsrv: empty server, OK does nothing",
         Kind::SqlServer,
         "Database=d",
         {},
         {},
         Press::Ok,
         "Database=d"},
        {"sqlsrv: cancel keeps everything",
         Kind::SqlServer,
         keep,
         {},
         {{"txtServer", "x"}},
         Press::Cancel,
         keep},
        // Access
        {"access: file read back",
         Kind::Access,
         "Provider=X;Data Source=/d/a.mdb;Mode=Read",
         {{"txtFile", "/d/a.mdb"}},
         {},
         Press::Ok,
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/a.mdb"},
        {"access: empty file, OK does nothing",
         Kind::Access,
         "Provider=X",
         {},
         {},
         Press::Ok,
         "Provider=X"},
        {"access: typed file",
         Kind::Access,
         "",
         {},
         {{"txtFile", "/f.accdb"}},
         Press::Ok,
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/f.accdb"},
        {"access: cancel keeps everything",
         Kind::Access,
         keep,
         {},
         {{"txtFile", "x"}},
         Press::Cancel,
         keep},
        // SQLite
        {"sqlite: file read back, the rest dropped",
         Kind::Sqlite,
         "Provider=X;Data Source=/d/a.db;Mode=Read",
         {{"txtFile", "/d/a.db"}},
         {},
         Press::Ok,
         "Provider=SQLite;Data Source=/d/a.db"},
        {"sqlite: empty file, OK does nothing",
         Kind::Sqlite,
         "Provider=X",
         {},
         {},
         Press::Ok,
         "Provider=X"},
        {"sqlite: typed file",
         Kind::Sqlite,
         "",
         {},
         {{"txtFile", "/shop.sqlite"}},
         Press::Ok,
         "Provider=SQLite;Data Source=/shop.sqlite"},
        {"sqlite: cancel keeps everything",
         Kind::Sqlite,
         keep,
         {},
         {{"txtFile", "x"}},
         Press::Cancel,
         keep},
        // Generic
        {"generic: every field empty gives an empty string",
         Kind::Generic,
         "Extra=1",
         {},
         {},
         Press::Ok,
         ""},
        {"generic: synonyms read back, canonical keys written",
         Kind::Generic,
         "provider=SQLite;Server=s;Database=d;UID=u;Pwd=p;Extra=1",
         {{"cboProvider", "SQLite"},
          {"txtDataSource", "s"},
          {"txtCatalog", "d"},
          {"txtUsername", "u"},
          {"txtPassword", "p"}},
         {},
         Press::Ok,
         "Provider=SQLite;Data Source=s;Initial Catalog=d;User ID=u;Password=p"},
        {"generic: typed provider",
         Kind::Generic,
         "",
         {},
         {{"cboProvider", "PostgreSQL"}, {"txtDataSource", "host=h dbname=x"}},
         Press::Ok,
         "Provider=PostgreSQL;Data Source=host=h dbname=x"},
        {"generic: cancel keeps everything",
         Kind::Generic,
         keep,
         {},
         {{"txtCatalog", "x"}},
         Press::Cancel,
         keep},
    };
    for (const Case& c : cases) {
        // A new builder for each case, so no field or string is carried over from the case before.
        auto b = make(c.kind);
        b->begin(c.input);
        // Must run before the changes below, which would overwrite what was read back. In "odbc:
        // DSN mode leaves driver and server out", txtDatabase is "c" here although the input
        // spelled the key Initial Catalog.
        for (const auto& [name, value] : c.expectedFields)
            EXPECT_EQ(b->field(name), value) << c.name << ": field " << name.toStdString();
        // Stands in for typing and clicking. A change may affect other fields' part in the result:
        // setting chkTrusted to 1 after "Server=s;UID=u;Pwd=p" was read leaves both UID and Pwd
        // out of the string.
        for (const auto& [name, value] : c.changes)
            b->setField(name, value);
        // accept composes the new string, and does so only if the required field is filled; cnStr
        // is read afterwards in either case.
        if (c.press == Press::Ok)
            b->accept();
        EXPECT_EQ(b->cnStr(), c.expected) << c.name;
    }
}

// Pins the order and the text of the lists, since the SQL Server builder takes the code it writes
// from the chosen item's text.
TEST(CnStrBuilders, ListItems) {
    // The same text is expected as the third provider below.
    globals().jetProvider = "Microsoft.Jet.OLEDB.4.0";
    EXPECT_EQ(GenericCnBuilder::providerItems(),
              (QStringList{"MSDAORA", "MSDASQL", "Microsoft.Jet.OLEDB.4.0", "SQLOLEDB", "SQLite",
                           "PostgreSQL"}));
    const QStringList netLibs = SqlServerCnBuilder::netLibItems();
    // The count is asserted first, because the loop below would pass without checking anything on
    // an empty list.
    ASSERT_EQ(netLibs.size(), 6);
    for (const QString& item : netLibs) {
        // The first space at index 8 means an eight-letter code in front of the description:
        // "DBMSSOCN (TCP/IP)" has its code at 0 to 7, and the table above expects just "DBMSSOCN"
        // to be written for it.
        EXPECT_EQ(item.indexOf(' '), 8) << item.toStdString();
        EXPECT_TRUE(item.endsWith(')')) << item.toStdString();
    }
}

}  // namespace
