// The private MariaDB server the ODBC tests run against.
#include "MariaDbServer.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool acceptsOnLoopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(quint16(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

// Starts a server of its own instead of the shared one, because it stops it at the end.
TEST(MariaDbServer, StartsOnLoopbackWithUserAndDatabaseAndStopsCompletely) {
    if (MariaDbServer::serverProgram().isEmpty())
        GTEST_SKIP() << "MariaDB server programs are not installed";
    MariaDbServer server;
    QString why;
    ASSERT_TRUE(server.start(&why)) << why.toStdString();
    EXPECT_TRUE(server.isRunning());
    EXPECT_GT(server.port(), 0);
    // Kept so that the folder can be looked for after stop().
    const QString folder = server.folder();
    EXPECT_TRUE(QFileInfo(folder).isDir());

    QString out;
    ASSERT_TRUE(server.runSql(QStringLiteral("SELECT @@bind_address, @@character_set_server;\n"
                                             "SELECT COUNT(*) FROM mysql.user WHERE user = '%1';\n"
                                             "SHOW DATABASES LIKE '%2';")
                                  .arg(server.user(), server.database()),
                              {}, &why, &out))
        << why.toStdString();
    // One line for each of the three statements, with a tab between columns. The 2 counts the
    // user's rows in mysql.user, which has one for each host the user may connect from.
    EXPECT_EQ(out, QStringLiteral("127.0.0.1\tutf8mb4\n2\n%1\n").arg(server.database()));
    EXPECT_FALSE(server.password().isEmpty());

    EXPECT_TRUE(acceptsOnLoopback(server.port()));

    // A failing statement reports the server's message.
    EXPECT_FALSE(server.runSql(QStringLiteral("SELEC 1"), {}, &why));
    EXPECT_TRUE(why.contains(QLatin1String("SQL syntax"))) << why.toStdString();

    // Read before stop(), so that the same port can be probed once the server is gone.
    const int port = server.port();
    server.stop();
    EXPECT_FALSE(server.isRunning());
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(acceptsOnLoopback(port));
    server.stop();  // twice is harmless
}
