/*
 * Checks how a file is recognised as a SQLite or Access database and turned into a connection
 * string. DatabaseFileKindOf judges the first bytes and DatabaseFileKindByName the extension;
 * IsDatabaseFileCandidate accepts a path when either speaks for it. ConnectDatabaseFile is
 * stricter and gives back either a string with a caption or an error in words. The tests that need
 * files on disk build them in testFolder(), from copies of the sample data or from a few written
 * bytes.
 */
#include "connections/DatabaseFile.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "app/AppGlobals.h"

#include <gtest/gtest.h>
#include <QDir>

namespace {

// Only joins the names and creates nothing, which the tests of missing files rely on.
QString inTestFolder(const QString& name) {
    return testFolder() + QLatin1Char('/') + name;
}

// The length is given because the header holds NUL bytes: built from the pointer alone, the array
// would end after "SQLite format 3".
const QByteArray kSqliteHead("SQLite format 3\0\x10\0\1\1", 20);

}  // namespace

TEST(DatabaseFile, TheFirstBytesTellTheKind) {
    struct Case {
        const char* name;
        QByteArray head;
        DatabaseFileKind kind;
    };
    // The SQLite mark is 16 bytes with its closing NUL, so the 15 letters alone are not enough. An
    // Access file needs both the four bytes 0, 1, 0, 0 and the whole name after them: the right
    // name behind four zeros gives None, and so does "Standard Jet" without its " DB".
    const Case cases[] = {
        {"sqlite header", kSqliteHead, DatabaseFileKind::Sqlite},
        {"sqlite header alone", QByteArray("SQLite format 3\0", 16), DatabaseFileKind::Sqlite},
        {"sqlite header without its NUL", QByteArray("SQLite format 3"), DatabaseFileKind::None},
        {"an older sqlite", QByteArray("** This file contains an SQLite 2.1 database **"),
         DatabaseFileKind::None},
        {"jet", QByteArray("\0\1\0\0Standard Jet DB\0\1", 21), DatabaseFileKind::Access},
        {"ace", QByteArray("\0\1\0\0Standard ACE DB\0\2", 21), DatabaseFileKind::Access},
        {"jet signature without the page header", QByteArray("\0\0\0\0Standard Jet DB\0", 20),
         DatabaseFileKind::None},
        {"jet signature cut short", QByteArray("\0\1\0\0Standard Jet", 16), DatabaseFileKind::None},
        {"sql text", QByteArray("SELECT * FROM t;\n"), DatabaseFileKind::None},
        {"empty", QByteArray(), DatabaseFileKind::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DatabaseFileKindOf(c.head), c.kind) << c.name;
}

TEST(DatabaseFile, TheRealSampleFilesAreToldByTheirContent) {
    struct Case {
        const char* file;
        DatabaseFileKind kind;
    };
    const Case cases[] = {
        {"chinook/Chinook_Sqlite.sqlite", DatabaseFileKind::Sqlite},
        {"northwind/northwind.db", DatabaseFileKind::Sqlite},
        {"access/testV1997.mdb", DatabaseFileKind::Access},
        {"access/test2V2003.mdb", DatabaseFileKind::Access},
        {"access/testV2007.accdb", DatabaseFileKind::Access},
        {"chinook/Chinook_PostgreSql.sql", DatabaseFileKind::None},
    };
    for (const Case& c : cases) {
        QFile file(testDataPath(QString::fromLatin1(c.file)));
        // ASSERT ends the test here, since a file that cannot be opened would read as empty and
        // pass for None in the last row.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
        // 64 bytes are ample: the longest Access header in the table above takes 21.
        EXPECT_EQ(DatabaseFileKindOf(file.read(64)), c.kind) << c.file;
    }
}

TEST(DatabaseFile, TheNameSuggestsTheKind) {
    struct Case {
        const char* path;
        DatabaseFileKind kind;
    };
    // Only the last extension counts, in any case: "shop.db.sql" is an SQL file, and "/d/db" has
    // no extension at all. The paths need not exist, because the name alone is judged.
    const Case cases[] = {
        {"/d/shop.db", DatabaseFileKind::Sqlite},
        {"/d/shop.sqlite", DatabaseFileKind::Sqlite},
        {"/d/shop.SQLite3", DatabaseFileKind::Sqlite},
        {"/d/shop.db3", DatabaseFileKind::Sqlite},
        {"/d/old.mdb", DatabaseFileKind::Access},
        {"/d/new.ACCDB", DatabaseFileKind::Access},
        {"/d/query.sql", DatabaseFileKind::None},
        {"/d/shop.db.sql", DatabaseFileKind::None},
        {"/d/db", DatabaseFileKind::None},
        {"/d/notes.txt", DatabaseFileKind::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DatabaseFileKindByName(QString::fromLatin1(c.path)), c.kind) << c.path;
}

// The command line and the drop open a file as a database when its content or
// its name says so; an SQL file is left to the SQL window.
TEST(DatabaseFile, ContentOrNameMakesACandidate) {
    const QString chinook = copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite"));
    const QString renamed = inTestFolder(QStringLiteral("music.bin"));
    // The .bin name gives no hint, so only the content can make this file a candidate. QFile::copy
    // does not overwrite, so the folder must not already hold a music.bin, a name another test
    // uses too.
    ASSERT_TRUE(QFile::copy(chinook, renamed));
    const QString sql = inTestFolder(QStringLiteral("query.sql"));
    writeTestFile(sql, "SELECT 1;");
    const QString namedOnly = inTestFolder(QStringLiteral("notes.db"));
    // The opposite case: the content says nothing and the .db name alone decides.
    writeTestFile(namedOnly, "not a database");
    EXPECT_TRUE(IsDatabaseFileCandidate(chinook));
    EXPECT_TRUE(IsDatabaseFileCandidate(renamed));
    EXPECT_TRUE(IsDatabaseFileCandidate(namedOnly));
    EXPECT_FALSE(IsDatabaseFileCandidate(sql));
    EXPECT_FALSE(IsDatabaseFileCandidate(inTestFolder(QStringLiteral("missing.sql"))));
    // A missing file has no content to read, so its name decides. Being a candidate does not
    // promise that it opens; ConnectDatabaseFile reports the missing file.
    EXPECT_TRUE(IsDatabaseFileCandidate(inTestFolder(QStringLiteral("missing.sqlite"))));
}

TEST(DatabaseFile, ADatabaseFileConnectsThroughItsProviderCaptionedWithItsName) {
    // The Access row expects this provider name in its connection string.
    globals().jetProvider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
    const QString chinook = copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite"));
    const QString renamed = inTestFolder(QStringLiteral("music.bin"));
    ASSERT_TRUE(QFile::copy(chinook, renamed));
    const QString access = copyTestData(QStringLiteral("access/testV2007.accdb"));
    const QString empty = inTestFolder(QStringLiteral("new.sqlite"));
    writeTestFile(empty, QByteArray());
    struct Case {
        QString path;
        QString cnStr;
        QString caption;
    };
    // The content settles the provider for music.bin, whose name tells nothing. For the empty file
    // it is the other way round: there are no bytes to judge, so the name new.sqlite has to lead
    // to SQLite.
    const Case cases[] = {
        {chinook, "Provider=SQLite;Data Source=" + chinook, "Chinook_Sqlite.sqlite"},
        {renamed, "Provider=SQLite;Data Source=" + renamed, "music.bin"},
        {access, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + access, "testV2007.accdb"},
        // SQLite opens an empty file as an empty database.
        {empty, "Provider=SQLite;Data Source=" + empty, "new.sqlite"},
    };
    for (const Case& c : cases) {
        const DatabaseFileConnection file = ConnectDatabaseFile(c.path);
        EXPECT_TRUE(file.ok()) << file.error.toStdString();
        EXPECT_EQ(file.cnStr, c.cnStr);
        EXPECT_EQ(file.caption, c.caption);
    }
}

TEST(DatabaseFile, AFileThatIsNoDatabaseIsRefusedInWords) {
    const QString text = inTestFolder(QStringLiteral("notes.db"));
    writeTestFile(text, "SELECT 1;\n");
    // An empty file passes under a SQLite name but not under an Access one, so the two kinds
    // cannot share one rule for empty files.
    const QString emptyAccess = inTestFolder(QStringLiteral("empty.mdb"));
    writeTestFile(emptyAccess, QByteArray());
    const QString folder = inTestFolder(QStringLiteral("folder.db"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString semicolon = inTestFolder(QStringLiteral("a;b.db"));
    // This is a real database, so the semicolon in its path is the only reason to refuse it: the
    // connection string would be cut there.
    ASSERT_TRUE(QFile::copy(copyTestData(QStringLiteral("northwind/northwind.db")), semicolon));
    struct Case {
        QString path;
        QString error;
    };
    // notes.db would pass as a candidate by its name, yet it is refused here because its text is
    // no database. Each message names the file without its folder.
    const Case cases[] = {
        {text, "Cannot open 'notes.db' as a database: file is not a database."},
        {emptyAccess, "Cannot open 'empty.mdb' as a database: file is not a database."},
        {folder, "Cannot open 'folder.db' as a database: it is a folder."},
        {inTestFolder(QStringLiteral("missing.db")),
         "Cannot open 'missing.db' as a database: No such file or directory."},
        {semicolon,
         "Cannot open 'a;b.db' as a database: its path holds ';', which a connection string "
         "cannot carry."},
    };
    for (const Case& c : cases) {
        const DatabaseFileConnection file = ConnectDatabaseFile(c.path);
        EXPECT_FALSE(file.ok()) << c.path.toStdString();
        EXPECT_EQ(file.error, c.error);
        // On failure cnStr stays empty, so a caller has to ask ok() before it uses the string.
        EXPECT_TRUE(file.cnStr.isEmpty());
    }
}

TEST(DatabaseFile, TheOpenDialogListsSqliteAccessAndAllFiles) {
    // Captions and patterns alternate between bars, and semicolons part the patterns within one
    // entry. The extensions are those the name test above recognises, so a new one belongs in both
    // places.
    EXPECT_EQ(DatabaseFileFilter(),
              "SQLite Databases (*.db;*.sqlite;*.sqlite3;*.db3)|*.db;*.sqlite;*.sqlite3;*.db3|"
              "Access Databases (*.mdb;*.accdb)|*.mdb;*.accdb|All Files (*.*)|*.*");
    // The same list without the Access entry, for choosing SQLite files only.
    EXPECT_EQ(SqliteFileFilter(),
              "SQLite Databases (*.db;*.sqlite;*.sqlite3;*.db3)|*.db;*.sqlite;*.sqlite3;*.db3|"
              "All Files (*.*)|*.*");
}
