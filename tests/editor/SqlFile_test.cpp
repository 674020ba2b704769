/*
 * Checks that SQL files survive reading and writing without a changed byte. The reader decides
 * between UTF-8 and Latin-1 and reports its choice, which the caller hands to the writer; the
 * writer returns the encoding it really used. Failures of the file system arrive as AppError.
 */
#include "editor/SqlFile.h"

#include "TestSupport.h"
#include "app/AppError.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

QString pathOf(const char* name) {
    return testFolder() + QLatin1Char('/') + QLatin1String(name);
}

// Returns void because ASSERT_TRUE needs that. QFile flushes and closes when f goes out of scope,
// so the bytes are on disk for the next reader.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

TEST(SqlFile, ReadsUtf8AndKeepsOtherFilesByteForByte) {
    struct Case {
        QByteArray bytes;
        SqlFileEncoding encoding;
        QString text;
    };
    // One invalid sequence turns the whole file into Latin-1: in the sixth row even the valid pair
    // C3 A9 is read as two characters, because of the FF at the end. A byte order mark stays in
    // the text as U+FEFF, which is how writing brings it back.
    const Case cases[] = {
        {"select 1\r\n", SqlFileEncoding::Utf8, QStringLiteral("select 1\r\n")},
        {"\xef\xbb\xbfx", SqlFileEncoding::Utf8, QString(QChar(0xfeff)) + u'x'},
        {"\xc3\xa9", SqlFileEncoding::Utf8, QString(QChar(0xe9))},
        {"\xe9", SqlFileEncoding::Latin1, QString(QChar(0xe9))},
        {"x\xc3", SqlFileEncoding::Latin1, QString::fromLatin1("x\xc3")},  // cut off at the end
        {"ok \xc3\xa9 then \xff", SqlFileEncoding::Latin1,
         QString::fromLatin1("ok \xc3\xa9 then \xff")},
        {"", SqlFileEncoding::Utf8, QString()},
    };
    for (const Case& c : cases) {
        const QString path = pathOf("in.sql");
        writeBytes(path, c.bytes);
        // Starts with the other value, so the UTF-8 rows pass only if the reader sets it.
        SqlFileEncoding encoding = SqlFileEncoding::Latin1;
        EXPECT_EQ(ReadSqlFile(path, encoding), c.text) << c.bytes.toHex().constData();
        EXPECT_EQ(encoding, c.encoding) << c.bytes.toHex().constData();
        const QString out = pathOf("out.sql");
        EXPECT_EQ(WriteSqlFile(out, c.text, encoding), c.encoding);
        EXPECT_EQ(readBytes(out), c.bytes);
    }
}

TEST(SqlFile, WritesUtf8WhenACharacterDoesNotFitAByte) {
    const QString path = pathOf("x.sql");
    // The euro sign, U+20AC, is above FF and has no Latin-1 byte, so the whole text is written as
    // UTF-8 and the é takes two bytes as well.
    const QString text = QString::fromUtf8("\xe2\x82\xac\xc3\xa9");
    EXPECT_EQ(WriteSqlFile(path, text, SqlFileEncoding::Latin1), SqlFileEncoding::Utf8);
    EXPECT_EQ(readBytes(path), QByteArray("\xe2\x82\xac\xc3\xa9"));
}

TEST(SqlFile, FailuresRaiseTheFileSystemsDescription) {
    SqlFileEncoding encoding;
    try {
        ReadSqlFile(pathOf("missing.sql"), encoding);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_FALSE(e.description().isEmpty());
    }
    // The folder does not exist, and writing must fail instead of creating it.
    EXPECT_THROW(
        WriteSqlFile(pathOf("no/such/folder.sql"), QStringLiteral("x"), SqlFileEncoding::Utf8),
        AppError);
}

}  // namespace
