/*
 * Lets a successful open prove the string usable, then closes the connection so that none outlasts
 * the test.
 */
#include "connections/ConnectionTest.h"

#include "db/ConnectOperation.h"
#include "db/Connection.h"

bool ConnectionTest::run(const QString& connectionString) {
    db::Connection cn;
    cn.setConnectionString(connectionString);
    if (!db::OpenAwaited(mRunner, cn, QString(), QString()))
        return false;
    cn.close();
    return true;
}
