/*
 * Runs the first-run script through bash on a folder and checks what it leaves there. The database
 * is queried with the sqlite3 command, while the settings are read back with SettingsFile and
 * ParseCnStr, so the script's output is tested against the program's own reader. Both bash and
 * sqlite3 must be found on the path.
 */
#include "TestSupport.h"
#include "connections/ConnectionString.h"
#include "connections/SettingsFile.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// Runs scripts/first-run.sh on a folder; returns its exit code.
int firstRun(const QString& folder) {
    QProcess p;
    p.start("bash", {QStringLiteral(DORVEX_SOURCE_DIR "/scripts/first-run.sh"), folder});
    // Also false when bash could not be started. The -1 then stops the test at its ASSERT_EQ.
    if (!p.waitForFinished(60000)) {
        p.kill();
        ADD_FAILURE() << "first-run.sh did not finish";
        return -1;
    }
    if (p.exitCode() != 0)
        ADD_FAILURE() << p.readAllStandardError().toStdString();
    return p.exitCode();
}

QString sqlite(const QString& db, const QString& sql) {
    QProcess p;
    p.start("sqlite3", {db, sql});
    p.waitForFinished(30000);
    // sqlite3 ends its output with a newline; trimmed, a count compares as plain "600".
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(FirstRun, MakesTheSampleDatabaseAndASettingsFileNamingIt) {
    const QString bin = testFolder() + "/bin";
    ASSERT_EQ(firstRun(bin), 0);
    const QString db = bin + "/DorvexSample.db";
    ASSERT_TRUE(QFileInfo(db).isFile());
    EXPECT_EQ(sqlite(db, "select count(*) from customers"), "600");
    EXPECT_EQ(sqlite(db, "select count(*) from products"), "150");
    EXPECT_EQ(sqlite(db, "select count(*) from orders"), "2500");
    EXPECT_EQ(sqlite(db, "select count(*) from order_lines"), "6250");
    EXPECT_EQ(sqlite(db, "pragma foreign_key_check"), "");
    EXPECT_EQ(sqlite(db, "select count(*) from order_totals"), "2500");

    // The Connect dialog lists it as "Sample" in the default colours, the
    // SQLite provider can open it, and the dialog can save the list.
    SettingsFile settings;
    settings.load(bin + "/Dorvex.ini.xml", bin + "/Dorvex.ini");
    EXPECT_TRUE(settings.canSave());
    ASSERT_EQ(settings.connections().size(), 1);
    const SavedConnection& sample = settings.connections().front();
    EXPECT_EQ(sample.caption, "Sample");
    EXPECT_EQ(sample.backColor, SavedConnection::kDefaultBackColor);
    EXPECT_EQ(sample.foreColor, SavedConnection::kDefaultForeColor);
    const CnStrPairs pairs = ParseCnStr(sample.connectionString);
    EXPECT_EQ(pairs.value("PROVIDER"), "SQLite");
    // An absolute path, so the entry works from whatever folder the program is started in.
    EXPECT_EQ(pairs.value("DATA SOURCE"), QFileInfo(db).absoluteFilePath());
    EXPECT_FALSE(QFileInfo::exists(bin + "/Dorvex.ini"));

    // A second run changes nothing.
    const QByteArray xml = readFile(bin + "/Dorvex.ini.xml");
    // Equal bytes alone would not show a database made anew; the modification time would.
    const QDateTime made = QFileInfo(db).lastModified();
    ASSERT_EQ(firstRun(bin), 0);
    EXPECT_EQ(readFile(bin + "/Dorvex.ini.xml"), xml);
    EXPECT_EQ(QFileInfo(db).lastModified(), made);
}

TEST(FirstRun, LeavesExistingSettingsAlone) {
    // Either file by itself counts as existing settings. "mine" is no valid settings text, so the
    // file must be kept whatever it holds.
    for (const char* existing : {"Dorvex.ini.xml", "Dorvex.ini"}) {
        const QString bin = testFolder() + "/" + existing + ".bin";
        QDir().mkpath(bin);
        QFile f(bin + "/" + existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine");
        f.close();
        ASSERT_EQ(firstRun(bin), 0);
        EXPECT_EQ(readFile(bin + "/" + existing), "mine");
        // The sample database is still made, but no second settings file appears beside the
        // existing one. entryList() sorts by name, which puts "Dorvex.ini" before
        // "DorvexSample.db".
        EXPECT_EQ(QDir(bin).entryList(QDir::Files),
                  (QStringList{QString::fromLatin1(existing), "DorvexSample.db"}));
    }
}

}  // namespace
