/*
 * Checks the driver and data-source lists against the real ODBC setup of the machine. The driver
 * test needs the listed drivers to be registered there, while the data-source test brings its own
 * ini file through the ODBCINI variable and puts the old value back at the end.
 */
#include "connections/OdbcEnumeration.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The drivers Debian's ODBC packages register in /etc/odbcinst.ini.
TEST(OdbcEnumeration, ListsTheInstalledDrivers) {
    const OdbcEnumeration lists = OdbcEnumeration::list();
    for (const char* driver : {"SQLite3", "PostgreSQL Unicode", "PostgreSQL ANSI", "MDBTools",
                               "MariaDB Unicode", "FreeTDS"})
        EXPECT_TRUE(lists.drivers.contains(QString::fromLatin1(driver)))
            << driver << " missing from " << lists.drivers.join(", ").toStdString();
    QStringList unique = lists.drivers;
    // removeDuplicates returns how many entries it took out, so 0 means that no driver is listed
    // twice.
    EXPECT_EQ(unique.removeDuplicates(), 0);
}

// A user data source from $ODBCINI shows up in the data-source list, and the
// list is read anew on every call.
TEST(OdbcEnumeration, ListsUserDataSourcesOnEveryCall) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray oldIni = qgetenv("ODBCINI");
    const QString ini = home.filePath("odbc.ini");
    // Set before the file exists, so the first call finds no DorvexSample. The second call runs
    // with the same environment and must see the new file, which a list kept from the first call
    // would miss.
    qputenv("ODBCINI", QFile::encodeName(ini));

    EXPECT_FALSE(OdbcEnumeration::list().dataSources.contains("DorvexSample"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "[DorvexSample]\nDriver=SQLite3\nDatabase=/tmp/none.db\n\n"
        "[DorvexOther]\nDriver=MDBTools\n");
    f.close();
    const QStringList sources = OdbcEnumeration::list().dataSources;
    EXPECT_TRUE(sources.contains("DorvexSample")) << sources.join(", ").toStdString();
    EXPECT_TRUE(sources.contains("DorvexOther")) << sources.join(", ").toStdString();

    // A null array means that the variable was not set at all, which differs from set but empty,
    // so it is removed again and not set to "".
    if (oldIni.isNull())
        qunsetenv("ODBCINI");
    else
        qputenv("ODBCINI", oldIni);
}

}  // namespace
