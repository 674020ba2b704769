// What a connection string's SSH keys ask for, and the string the driver
// gets through the tunnel's local end.
#include "db/SshTunnelSpec.h"
#include "TestSupport.h"
#include "app/AppError.h"
#include "db/ConnectionParams.h"

#include <gtest/gtest.h>

namespace {

TEST(SshTunnelSpec, ReadsTheTunnelsKeys) {
    // Without an SSH Host key there is no spec at all, which is how a plain connection is told
    // from a tunnelled one.
    EXPECT_FALSE(db::SshTunnelSpec::from(db::ConnectionParams("Provider=PostgreSQL;Host=h")));
    // Key names match in any case and with spaces around them, and the value is trimmed too: "ssh
    // host = bastion " gives "bastion". The braces keep the semicolon of /keys/a;b inside the
    // value instead of ending it.
    const auto spec = db::SshTunnelSpec::from(
        db::ConnectionParams("Provider=PostgreSQL;ssh host = bastion ;SSH Port=2222;SSH User=me;"
                             "SSH Key File={/keys/a;b};SSH Agent=No;SSH Passphrase=p"));
    // An assertion that stops the test, since the lines below dereference the result.
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec->host, "bastion");
    EXPECT_EQ(spec->port, 2222);
    EXPECT_EQ(spec->user, "me");
    EXPECT_EQ(spec->keyFile, "/keys/a;b");
    EXPECT_FALSE(spec->useAgent);
    EXPECT_EQ(spec->passphrase, "p");
    EXPECT_EQ(spec->describe(), "me@bastion:2222");
    // The agent is used unless the string says No.
    EXPECT_TRUE(db::SshTunnelSpec::from(db::ConnectionParams("SSH Host=b"))->useAgent);
    // A port that is not a number is an error, not a reason to fall back to a default.
    EXPECT_THROW(db::SshTunnelSpec::from(db::ConnectionParams("SSH Host=b;SSH Port=x")), AppError);
}

// Runs each string through both steps, TunnelTargetOf for where the tunnel leads and
// DriverStringThroughTunnel for what the driver is given, and then checks the strings that must be
// refused.
TEST(SshTunnelSpec, TheDriverConnectsToTheTunnelsLocalEnd) {
    struct Case {
        QString cnStr;
        QString targetHost;
        // The port comes from a Port key, from the part after the comma ("db,6000" gives 6000) or,
        // failing both, from the driver's default, such as 5432 for PostgreSQL.
        int targetPort;
        // True where the driver reaches the tunnel through a Unix socket, false where it uses a
        // TCP port on 127.0.0.1.
        bool socket;
        // Compared as exact text, so order counts: the server, port and SSH keys go, the other
        // keys stay in their order, and the new end is appended. PostgreSQL is given the socket's
        // folder and keeps the server's port, because libpq builds the socket's file name from it.
        // The MySQL and MariaDB drivers take the full socket path, with localhost as the server.
        QString driverString;
    };
    const std::vector<Case> cases = {
        {"Provider=PostgreSQL;Host=db;Port=6432;Database=d;SSH Host=b;SSH User=u", "db", 6432, true,
         "Provider=PostgreSQL;Database=d;Host=/f;Port=6432"},
        {"Provider=PostgreSQL;Server=db,6000;SSH Host=b", "db", 6000, true,
         "Provider=PostgreSQL;Host=/f;Port=6000"},
        {"Provider=PostgreSQL;Data Source=db;SSH Host=b", "db", 5432, true,
         "Provider=PostgreSQL;Host=/f;Port=5432"},
        {"Driver={MariaDB Unicode};Server=db;Database=d;SSH Host=b", "db", 3306, true,
         "Driver={MariaDB Unicode};Database=d;Server=localhost;Socket=/f/mysql.sock"},
        {"Driver={MySQL ODBC 8.0 Unicode Driver};Server=db;Port=3307;SSH Host=b", "db", 3307, true,
         "Driver={MySQL ODBC 8.0 Unicode Driver};Server=localhost;Socket=/f/mysql.sock"},
        {"Driver={FreeTDS};Server=sql;Port=1433;UID=u;SSH Host=b", "sql", 1433, false,
         "Driver={FreeTDS};UID=u;Server=127.0.0.1;Port=40001"},
        {"Provider=SQLOLEDB;Data Source=sql,1444;SSH Host=b", "sql", 1444, false,
         "Provider=SQLOLEDB;Data Source=127.0.0.1,40001"},
        {"Provider=SQLOLEDB;Data Source=sql;SSH Host=b", "sql", 1433, false,
         "Provider=SQLOLEDB;Data Source=127.0.0.1,40001"},
        // TLS: libpq does none over a socket, so a mode that requires it
        // gets a port, and checks the certificate against the written host.
        {"Provider=PostgreSQL;Host=db.example.com;sslmode=verify-full;SSH Host=b", "db.example.com",
         5432, false,
         "Provider=PostgreSQL;sslmode=verify-full;Host=db.example.com;hostaddr=127.0.0.1;"
         "Port=40001"},
        {"Provider=PostgreSQL;Host=db;sslmode=Require;SSH Host=b", "db", 5432, false,
         "Provider=PostgreSQL;sslmode=Require;Host=db;hostaddr=127.0.0.1;Port=40001"},
        {"Provider=PostgreSQL;Host=db;requiressl=1;SSH Host=b", "db", 5432, false,
         "Provider=PostgreSQL;requiressl=1;Host=db;hostaddr=127.0.0.1;Port=40001"},
        {"Provider=PostgreSQL;Host=db;sslmode=prefer;SSH Host=b", "db", 5432, true,
         "Provider=PostgreSQL;sslmode=prefer;Host=/f;Port=5432"},
        {"Provider=PostgreSQL;Host=db;sslmode=disable;SSH Host=b", "db", 5432, true,
         "Provider=PostgreSQL;sslmode=disable;Host=/f;Port=5432"},
        // MariaDB's driver: TLS required, the root verified, SSLVERIFY's
        // check of the name against 127.0.0.1 left out.
        {"Driver={MariaDB Unicode};Server=db;SSLCA=/ca.crt;SSLVERIFY=1;SSH Host=b", "db", 3306,
         false, "Driver={MariaDB Unicode};SSLCA=/ca.crt;Server=127.0.0.1;Port=40001;FORCETLS=1"},
        {"Driver={MariaDB Unicode};Server=db;FORCETLS=1;SSH Host=b", "db", 3306, false,
         "Driver={MariaDB Unicode};Server=127.0.0.1;Port=40001;FORCETLS=1"},
        {"Driver={MariaDB Unicode};Server=db;SSLVERIFY=1;SSH Host=b", "db", 3306, false,
         "Driver={MariaDB Unicode};Server=127.0.0.1;Port=40001;FORCETLS=1;"
         "SSLCAPATH=/etc/ssl/certs"},
    };
    for (const Case& c : cases) {
        const db::ConnectionParams params(c.cnStr);
        const db::TunnelTarget t = db::TunnelTargetOf(params);
        // The string is printed with each failure because the rows share these lines; a failed
        // EXPECT lets the remaining rows run.
        EXPECT_EQ(t.host, c.targetHost) << c.cnStr.toStdString();
        EXPECT_EQ(t.port, c.targetPort) << c.cnStr.toStdString();
        EXPECT_EQ(t.socketEnd, c.socket) << c.cnStr.toStdString();
        // Every row gets both a socket folder and a local port, and the target decides which one
        // shows up: /f for a socket end, 40001 for a port end.
        EXPECT_EQ(db::DriverStringThroughTunnel(params, t, "/f", 40001), c.driverString)
            << c.cnStr.toStdString();
    }
    // The flag reports that a name check the string asked for was dropped. It takes SSLVERIFY=1 to
    // set it; the next string differs only in lacking that key, so nothing was dropped there.
    EXPECT_TRUE(db::TunnelTargetOf(db::ConnectionParams("Driver={MariaDB Unicode};Server=db;"
                                                        "SSLCA=/ca.crt;SSLVERIFY=1;SSH Host=b"))
                    .hostNameUnchecked);
    EXPECT_FALSE(db::TunnelTargetOf(db::ConnectionParams("Driver={MariaDB Unicode};Server=db;"
                                                         "SSLCA=/ca.crt;SSH Host=b"))
                     .hostNameUnchecked);
    // A file is no server; a driver without a port says so.
    EXPECT_THROW(db::TunnelTargetOf(db::ConnectionParams("Provider=SQLite;Data Source=/a.db;SSH "
                                                         "Host=b")),
                 AppError);
    // FreeTDS has no default port here, unlike SQLOLEDB, which falls back to 1433 in the table
    // above.
    EXPECT_THROW(db::TunnelTargetOf(db::ConnectionParams("Driver={FreeTDS};Server=s;SSH Host=b")),
                 AppError);
}

}  // namespace
