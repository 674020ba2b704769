/*
 * Checks DataLink, which turns a connection string into named form fields and back. begin() reads
 * the string and picks the provider kind, field() and setField() read and change the form,
 * setKind() moves to another provider, and compose() writes the string. A table drives that path
 * for every kind, and the tests after it cover keys without a field, switching, refusals and the
 * lists of providers and fields. The name of the Access provider comes from globals().jetProvider,
 * shared state that a test has to set before it relies on that name.
 */
#include "connections/DataLink.h"
#include "app/AppError.h"
#include "app/AppGlobals.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Kind = DataLink::Kind;
using Fields = std::vector<std::pair<QString, QString>>;

// One trip through the form: the fields are checked before the changes are made, so expectedFields
// shows what reading alone gives. A row without changes checks what compose() makes of a form
// nobody touched.
struct Case {
    const char* name;
    QString input;
    Kind kind;              // the provider the string is read as
    Fields expectedFields;  // after reading (only those listed)
    Fields changes;         // what the user types or clicks
    QString expected;       // the composed string
};

// GoogleTest finds this through the namespace of Case, so it has to stay beside the struct.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class DataLinkReadAndCompose : public ::testing::TestWithParam<Case> {};

TEST_P(DataLinkReadAndCompose, ReadsTheFormAndComposesTheString) {
    // The Access rows show that this name does not replace one already in the string: 3.51 and the
    // ACE provider come back as they were written.
    globals().jetProvider = "Microsoft.Jet.OLEDB.4.0";
    const Case& c = GetParam();
    DataLink link;
    link.begin(c.input);
    // Without a Provider key, a string with DSN or Driver is read as ODBC and composed without a
    // provider. "Data Source=/a.db" is read as SQLite, and compose() puts "Provider=SQLite;" in
    // front of it.
    EXPECT_EQ(link.kind(), c.kind);
    // A field holds the form's value, not the text of the string: "Driver={SQLite3}" shows as
    // SQLite3, "SSLVERIFY=yes" as "1", and an absent key as "". compose() puts the braces back
    // unless the user typed them.
    for (const auto& [name, value] : c.expectedFields)
        EXPECT_EQ(link.field(name), value) << name.toStdString();
    // One field can remove the keys of others. Setting optDSNless to "0" on
    // "Driver={A};Server=s;Database=d" drops Driver and Server but keeps Database, and cboDSN then
    // adds its key at the end: "Database=d;DSN=dsn1". Ticking chkTrusted drops User ID and
    // Password in the same way.
    for (const auto& [name, value] : c.changes)
        link.setField(name, value);
    // The whole text is compared, so the place and the spelling of each key count as well as its
    // value.
    EXPECT_EQ(link.compose(), c.expected);
}

// The rows share three rules: a changed value goes under the key the string already uses, a key
// the string lacks is added at the end, and a cleared field takes its key away. So
// "database=/a.db" becomes "database=/b.db" and not Data Source. Where synonyms meet, only the one
// that was read survives: from "Server=s1;Host=h1;UID=u;User ID=uid" the output keeps Host and
// User ID, even though the user name was not changed.
const std::vector<Case> kCases = {
    // SQLite
    {"sqlite unchanged",
     "Provider=SQLite;Data Source=/d/a.db;Mode=Read",
     Kind::SQLite,
     {{"txtFile", "/d/a.db"}, {"cboMode", "Read"}},
     {},
     "Provider=SQLite;Data Source=/d/a.db;Mode=Read"},
    {"sqlite file under Database keeps that key",
     "provider=sqlite;database=/a.db",
     Kind::SQLite,
     {{"txtFile", "/a.db"}},
     {{"txtFile", "/b.db"}},
     "provider=sqlite;database=/b.db"},
    {"sqlite create mode added at the end",
     "Provider=SQLite;Data Source=/a.db",
     Kind::SQLite,
     {},
     {{"cboMode", "ReadWriteCreate"}},
     "Provider=SQLite;Data Source=/a.db;Mode=ReadWriteCreate"},
    {"sqlite mode cleared drops the key",
     "Provider=SQLite;Mode=Read;Data Source=/a.db",
     Kind::SQLite,
     {},
     {{"cboMode", ""}},
     "Provider=SQLite;Data Source=/a.db"},
    {"no provider and no DSN reads as SQLite",
     "Data Source=/a.db",
     Kind::SQLite,
     {{"txtFile", "/a.db"}},
     {},
     "Provider=SQLite;Data Source=/a.db"},
    // PostgreSQL
    {"postgres all fields",
     "Provider=PostgreSQL",
     Kind::PostgreSQL,
     {},
     {{"txtServer", "db.local"},
      {"txtPort", "5433"},
      {"txtDatabase", "shop"},
      {"txtUsername", "ann"},
      {"txtPassword", "s=cret"}},
     "Provider=PostgreSQL;Host=db.local;Port=5433;Database=shop;User ID=ann;Password=s=cret"},
    {"postgres synonyms read in the driver's order",
     "Provider=PostgreSQL;Server=s1;Host=h1;UID=u;User ID=uid;PWD=p",
     Kind::PostgreSQL,
     {{"txtServer", "h1"}, {"txtUsername", "uid"}, {"txtPassword", "p"}},
     {{"txtServer", "h2"}},
     "Provider=PostgreSQL;Host=h2;User ID=uid;PWD=p"},
    {"postgres TLS keys read as written and added after the login",
     "Provider=PostgreSQL;Host=h;SSLMODE=require;sslcert=/c.crt",
     Kind::PostgreSQL,
     {{"cboSslMode", "require"}, {"txtSslCert", "/c.crt"}, {"txtSslRootCert", ""}},
     {{"cboSslMode", "verify-full"},
      {"txtSslRootCert", "/ca.crt"},
      {"txtSslCert", ""},
      {"txtSslKey", "/c.key"},
      {"txtSslPassword", "phrase"}},
     "Provider=PostgreSQL;Host=h;SSLMODE=verify-full;sslrootcert=/ca.crt;sslkey=/c.key;"
     "sslpassword=phrase"},
    // ODBC
    {"odbc DSN",
     "DSN=stock;UID=sa",
     Kind::ODBC,
     {{"cboDSN", "stock"}, {"optDSNless", "0"}},
     {{"txtPassword", "x"}},
     "DSN=stock;UID=sa;PWD=x"},
    {"odbc DSN-less strips and adds the braces",
     "Provider=MSDASQL;Driver={SQLite3};Database=/a.db",
     Kind::ODBC,
     {{"cboDriver", "SQLite3"}, {"optDSNless", "1"}},
     {{"cboDriver", "PostgreSQL Unicode"}, {"txtServer", "srv"}},
     "Provider=MSDASQL;Driver={PostgreSQL Unicode};Database=/a.db;Server=srv"},
    {"odbc driver typed with braces gets no second pair",
     "Driver={A}",
     Kind::ODBC,
     {},
     {{"cboDriver", "{B}"}},
     "Driver={B}"},
    {"odbc switching to DSN drops driver and server",
     "Driver={A};Server=s;Database=d",
     Kind::ODBC,
     {},
     {{"optDSNless", "0"}, {"cboDSN", "dsn1"}},
     "Database=d;DSN=dsn1"},
    {"odbc Data Source is the DSN",
     "Provider=MSDASQL.1;Data Source=stock",
     Kind::ODBC,
     {{"cboDSN", "stock"}},
     {},
     "Provider=MSDASQL.1;Data Source=stock"},
    {"odbc MariaDB TLS keys: the check boxes read yes and write 1",
     "Driver={MariaDB Unicode};Server=db;SSLVERIFY=yes;SSLCA=/ca.pem",
     Kind::ODBC,
     {{"chkSslVerify", "1"}, {"chkForceTls", "0"}, {"txtSslCa", "/ca.pem"}},
     {{"chkForceTls", "1"},
      {"chkSslVerify", "0"},
      {"txtSslCert", "/c.pem"},
      {"txtSslKey", "/k.pem"}},
     "Driver={MariaDB Unicode};Server=db;SSLCA=/ca.pem;FORCETLS=1;SSLCERT=/c.pem;SSLKEY=/k.pem"},
    // The PostgreSQL page's SSH tunnel: the agent's box is on unless the
    // string says No, and writes No when cleared.
    {"postgres tunnel fields",
     "Provider=PostgreSQL;Host=db;SSH Host=bastion;SSH Port=2222;SSH Agent=No",
     Kind::PostgreSQL,
     {{"txtSshHost", "bastion"}, {"txtSshPort", "2222"}, {"chkSshAgent", "0"}},
     {{"txtSshUser", "me"}, {"txtSshKeyFile", "/keys/id"}, {"chkSshAgent", "1"}},
     "Provider=PostgreSQL;Host=db;SSH Host=bastion;SSH Port=2222;SSH User=me;"
     "SSH Key File=/keys/id"},
    {"postgres tunnel added, agent refused",
     "Provider=PostgreSQL;Host=db",
     Kind::PostgreSQL,
     {{"txtSshHost", ""}, {"chkSshAgent", "1"}},
     {{"txtSshHost", "bastion"}, {"chkSshAgent", "0"}},
     "Provider=PostgreSQL;Host=db;SSH Host=bastion;SSH Agent=No"},
    // SQL Server
    {"sql server login",
     "Provider=SQLOLEDB;Server=srv;Database=db",
     Kind::SqlServer,
     {{"txtServer", "srv"}, {"txtDatabase", "db"}, {"chkTrusted", "0"}},
     {{"txtUsername", "sa"}, {"txtPassword", "pw"}},
     "Provider=SQLOLEDB;Server=srv;Database=db;User ID=sa;Password=pw"},
    {"sql server trusted drops user and password",
     "Provider=SQLOLEDB;Data Source=srv;User ID=sa;Password=pw",
     Kind::SqlServer,
     {},
     {{"chkTrusted", "1"}},
     "Provider=SQLOLEDB;Data Source=srv;Integrated Security=SSPI"},
    {"sql server trusted key kept as written",
     "Provider=SQLOLEDB;Trusted_Connection=YES;Data Source=srv",
     Kind::SqlServer,
     {{"chkTrusted", "1"}},
     {},
     "Provider=SQLOLEDB;Trusted_Connection=YES;Data Source=srv"},
    {"sql server unchecking trusted",
     "Provider=SQLOLEDB;Data Source=srv;Integrated Security=SSPI",
     Kind::SqlServer,
     {},
     {{"chkTrusted", "0"}, {"txtUsername", "u"}},
     "Provider=SQLOLEDB;Data Source=srv;User ID=u"},
    // Access
    {"access file",
     "Provider=Microsoft.Jet.OLEDB.3.51;Data Source=/a.mdb",
     Kind::Access,
     {{"txtFile", "/a.mdb"}},
     {{"txtFile", "/b.mdb"}},
     "Provider=Microsoft.Jet.OLEDB.3.51;Data Source=/b.mdb"},
    {"access ACE provider",
     "Provider=Microsoft.ACE.OLEDB.12.0;DBQ=/a.accdb",
     Kind::Access,
     {{"txtFile", "/a.accdb"}},
     {},
     "Provider=Microsoft.ACE.OLEDB.12.0;DBQ=/a.accdb"},
};

// No name generator is given, so the tests are numbered by their place in kCases. A row put in the
// middle renumbers those after it, which matters to a filter that names a test by number.
INSTANTIATE_TEST_SUITE_P(PerProvider, DataLinkReadAndCompose, ::testing::ValuesIn(kCases));

// Keys no field shows stay where they were, as they were written; empty
// pieces and repeated provider keys go.
TEST(DataLink, KeepsKeysTheFormDoesNotShow) {
    DataLink link;
    link.begin(
        "Provider=SQLOLEDB;;Network Library=DBMSSOCN;Server=a;Application Name=x "
        ";Encrypt;provider=other;Data Source=b");
    // Server stands first in the string, so it is the order of the synonyms that decides, not the
    // order of the text.
    EXPECT_EQ(link.field("txtServer"), "b") << "Data Source is read before Server";
    link.setField("txtServer", "c");
    link.setField("txtDatabase", "d");
    // The new server is written where the first synonym, Server=a, stood, but under the key that
    // was read, Data Source; the later piece goes. Encrypt stays without "=", the space after x is
    // kept, and Initial Catalog, new to the string, comes last.
    EXPECT_EQ(link.compose(),
              "Provider=SQLOLEDB;Network Library=DBMSSOCN;Data Source=c;Application Name=x "
              ";Encrypt;Initial Catalog=d");
}

TEST(DataLink, UnchangedFormGivesTheSameString) {
    // The strings mix synonyms on purpose, such as Server and Data Source or UID and User ID:
    // opening and composing must not rewrite a key to a preferred spelling.
    for (const QString s :
         {"Provider=PostgreSQL;Host=h;Port=1;Database=d;sslmode=require",
          "DSN=a;UID=u;PWD=p;Extra=1", "Provider=SQLite;Data Source=/x.db",
          // what the builder dialogs write
          "Provider=SQLOLEDB;Server=srv;Trusted_Connection=yes;Network Library=DBMSSOCN",
          "Driver={SQL Server};Server=srv;Database=db;UID=sa",
          "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/f.mdb",
          "Provider=MSDASQL;Data Source=d;Initial Catalog=c;User ID=u;Password=p"}) {
        DataLink link;
        link.begin(s);
        EXPECT_EQ(link.compose(), s);
    }
}

TEST(DataLink, NewConnectionStartsWithSQLite) {
    DataLink link;
    link.beginNew();
    EXPECT_EQ(link.kind(), Kind::SQLite);
    // Empty fields write no key, so a new connection is its provider alone. With no key to reuse,
    // the file then goes under Data Source.
    EXPECT_EQ(link.compose(), "Provider=SQLite");
    link.setField("txtFile", "/n.db");
    EXPECT_EQ(link.compose(), "Provider=SQLite;Data Source=/n.db");
}

// Choosing another provider reads its form from the opened string, writes
// its own provider name and keeps what the user typed in each form.
TEST(DataLink, ChoosingAnotherProvider) {
    globals().jetProvider = "Microsoft.Jet.OLEDB.4.0";
    DataLink link;
    link.begin("Provider=SQLite;Data Source=/a.db;Mode=Read");
    link.setField("txtFile", "/typed.db");

    link.setKind(Kind::Access);
    // The Access form is filled from the string given to begin(), not from the SQLite form, so it
    // shows /a.db and not /typed.db.
    EXPECT_EQ(link.field("txtFile"), "/a.db");
    EXPECT_EQ(link.compose(), "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/a.db;Mode=Read");

    link.setKind(Kind::PostgreSQL);
    EXPECT_EQ(link.field("txtServer"), "/a.db") << "Data Source is a host synonym";
    link.setField("txtServer", "");
    // Clearing the host removes the Data Source it was read from, while Mode stays because this
    // form does not show it.
    EXPECT_EQ(link.compose(), "Provider=PostgreSQL;Mode=Read");

    link.setKind(Kind::SQLite);
    // Each kind keeps its own field values, so the typed path is back although two other forms
    // were used since.
    EXPECT_EQ(link.field("txtFile"), "/typed.db");
    EXPECT_EQ(link.compose(), "Provider=SQLite;Data Source=/typed.db;Mode=Read");

    link.begin("DSN=x");
    link.setKind(Kind::SqlServer);
    // The provider is put in front and DSN stays, as the SQL Server form has no field for it.
    EXPECT_EQ(link.compose(), "Provider=SQLOLEDB;DSN=x");
    link.setKind(Kind::ODBC);
    EXPECT_EQ(link.compose(), "DSN=x") << "back to the string's own provider";
}

TEST(DataLink, UnknownProviderIsRejected) {
    globals().jetProvider = "Microsoft.Jet.OLEDB.4.0";
    DataLink link;
    try {
        // The error has to come from begin() itself; if it returns, FAIL ends the test.
        link.begin("Provider=MSDAORA;Data Source=x");
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), kAppErrorNumber);
        // The list ends with the value of jetProvider, so this text depends on the assignment at
        // the top of the test.
        EXPECT_EQ(e.description(),
                  "Provider 'MSDAORA' is not available. Available providers: SQLite, PostgreSQL, "
                  "MSDASQL, SQLOLEDB, Microsoft.Jet.OLEDB.4.0.");
    }
}

TEST(DataLink, ValueWithASemicolonIsRefused) {
    DataLink link;
    link.begin("Provider=PostgreSQL;Host=h");
    // Written out as it is, this value would read back as the password "a" and a second Host pair.
    link.setField("txtPassword", "a;Host=evil");
    try {
        // setField() takes any text; the refusal comes from compose(), and its message names the
        // key Password, not the field txtPassword.
        link.compose();
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.description(), "The value of 'Password' cannot hold a semicolon (;).");
    }
    // The failed compose() leaves the form usable, so correcting the one field is enough and
    // begin() need not run again.
    link.setField("txtPassword", "a");
    EXPECT_EQ(link.compose(), "Provider=PostgreSQL;Host=h;Password=a");
}

TEST(DataLink, ProviderListAndForms) {
    globals().jetProvider = "Microsoft.Jet.OLEDB.4.0";
    QStringList captions;
    // The order of kinds() is part of what is checked, and the Access caption is built from
    // jetProvider.
    for (Kind k : DataLink::kinds())
        captions << DataLink::caption(k);
    EXPECT_EQ(captions,
              QStringList({"SQLite", "PostgreSQL", "ODBC (MSDASQL)", "SQL Server (SQLOLEDB)",
                           "Access files (Microsoft.Jet.OLEDB.4.0)"}));
    // These are the names that field() and setField() take, so a renamed field has to be changed
    // in the tables above too.
    EXPECT_EQ(
        DataLink::fieldNames(Kind::PostgreSQL),
        QStringList({"txtServer", "txtPort", "txtDatabase", "txtUsername", "txtPassword",
                     "cboSslMode", "txtSslRootCert", "txtSslCert", "txtSslKey", "txtSslPassword",
                     "txtSshHost", "txtSshPort", "txtSshUser", "txtSshKeyFile", "chkSshAgent"}));
}

}  // namespace
