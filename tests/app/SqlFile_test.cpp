/*
 * Writes small files into the test folder, reads them through the SQL file functions and saves
 * them again, comparing bytes at both ends. The encoding found on reading is handed to
 * WriteSqlFile, which is what makes an unchanged file come back identical. The write returns the
 * encoding it really used, since text may have outgrown the one asked for. Failures of either
 * direction arrive as AppError.
 */
#include "app/SqlFile.h"

#include "TestSupport.h"
#include "app/AppError.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

// The same name gives the same path, so successive cases overwrite one another's files.
QString pathOf(const char* name) {
    return testFolder() + QLatin1Char('/') + QLatin1String(name);
}

// WriteOnly truncates, so a short case keeps no tail of a longer one before it. The file closes
// when f goes out of scope, before anything reads it. A failed ASSERT leaves this helper but not
// the test that called it.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

TEST(SqlFile, ReadsUtf8AndKeepsOtherFilesByteForByte) {
    struct Case {
        QByteArray bytes;
        SqlFileEncoding encoding;
        QString text;
    };
    // UTF-8 is taken when all the bytes are valid, and Latin-1 otherwise, for the whole file: one
    // stray 0xff turns an earlier c3 a9 into two characters instead of one. A UTF-8 mark stays in
    // the text as U+FEFF, so it is written back with the rest. An empty file counts as UTF-8.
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
        // Starts at Latin1 so that the Utf8 cases show the function really sets it.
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
    // A euro sign followed by an e with an acute accent. The second would fit Latin-1, but U+20AC
    // is above 0xFF, so the whole text goes out as UTF-8.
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
    // The parent folders do not exist, and the write is expected to fail rather than create them.
    EXPECT_THROW(
        WriteSqlFile(pathOf("no/such/folder.sql"), QStringLiteral("x"), SqlFileEncoding::Utf8),
        AppError);
}

// Takes the size explicitly, because building a QByteArray from a bare pointer stops at the first
// NUL.
QByteArray bytesOf(const char* data, size_t size) {
    return QByteArray(data, static_cast<qsizetype>(size));
}
// Needs a string literal: sizeof on a pointer would give the pointer's size. The minus one drops
// the closing NUL, so "a\0b" gives three bytes.
#define BYTES(literal) bytesOf(literal, sizeof(literal) - 1)

// Files marked as UTF-16 or UTF-32 are read in that encoding, without the mark,
// and written back in it, mark included, byte for byte.
TEST(SqlFile, ReadsAndWritesUtf16AndUtf32ByTheirByteOrderMark) {
    struct Case {
        const char* name;
        QByteArray bytes;
        SqlFileEncoding encoding;
        QString text;
    };
    // The last character is U+1F600, beyond 16 bits. UTF-16 stores it as the pair D83D DE00 and
    // UTF-32 as one unit, so both forms are exercised.
    const QString text = QString::fromUtf8("a\r\n\xc3\xa9\xf0\x9f\x98\x80");
    // The UTF-32LE mark begins with the UTF-16LE mark, ff fe, so the longer one has to win. Marks
    // stand in a literal of their own because a hex escape swallows any hex digits after it: \xfe
    // followed by "a" would be read as one escape. With two marks in a row, the first is removed
    // and the second stays as text.
    const Case cases[] = {
        {"Utf16LE",
         BYTES("\xff\xfe"
               "a\0\r\0\n\0\xe9\0\x3d\xd8\x00\xde"),
         SqlFileEncoding::Utf16LE, text},
        {"Utf16BE",
         BYTES("\xfe\xff"
               "\0a\0\r\0\n\0\xe9\xd8\x3d\xde\x00"),
         SqlFileEncoding::Utf16BE, text},
        {"Utf32LE",
         BYTES("\xff\xfe\0\0"
               "a\0\0\0\r\0\0\0\n\0\0\0\xe9\0\0\0\x00\xf6\x01\x00"),
         SqlFileEncoding::Utf32LE, text},
        {"Utf32BE",
         BYTES("\0\0\xfe\xff"
               "\0\0\0a\0\0\0\r\0\0\0\n\0\0\0\xe9\x00\x01\xf6\x00"),
         SqlFileEncoding::Utf32BE, text},
        {"Utf16OnlyTheMark", BYTES("\xff\xfe"), SqlFileEncoding::Utf16LE, QString()},
        {"Utf16TwoMarks", BYTES("\xfe\xff\xfe\xff\0x"), SqlFileEncoding::Utf16BE,
         QString(QChar(0xfeff)) + u'x'},
    };
    for (const Case& c : cases) {
        const QString path = pathOf("in.sql");
        writeBytes(path, c.bytes);
        const SqlFileText read = ReadSqlFileText(path);
        EXPECT_EQ(read.text, c.text) << c.name;
        EXPECT_EQ(read.encoding, c.encoding) << c.name;
        EXPECT_FALSE(read.binary) << c.name;
        const QString out = pathOf("out.sql");
        EXPECT_EQ(WriteSqlFile(out, read.text, read.encoding), c.encoding) << c.name;
        EXPECT_EQ(readBytes(out), c.bytes) << c.name;
    }
}

// NUL characters, or bytes the mark's encoding cannot hold, make no text file;
// such a file is kept byte for byte.
TEST(SqlFile, TellsABinaryFile) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool binary;
        SqlFileEncoding encoding;
    };
    // NULs alone leave the detected encoding in place. Bytes the marked encoding cannot hold fall
    // back to Latin1, where each byte is one character and nothing is lost: half a unit at the
    // end, D83D without its partner, or 7f000000, which is past the last code point 10FFFF.
    const Case cases[] = {
        {"Utf8", BYTES("select 1\r\n"), false, SqlFileEncoding::Utf8},
        {"EightBit", BYTES("caf\xe9"), false, SqlFileEncoding::Latin1},
        {"NulInUtf8", BYTES("a\0b"), true, SqlFileEncoding::Utf8},
        {"NulInEightBit", BYTES("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"), true, SqlFileEncoding::Latin1},
        {"NulInUtf16",
         BYTES("\xff\xfe"
               "a\0\0\0"),
         true, SqlFileEncoding::Utf16LE},
        {"Utf16OddLength",
         BYTES("\xff\xfe"
               "a\0b"),
         true, SqlFileEncoding::Latin1},
        {"Utf16LoneSurrogate", BYTES("\xfe\xff\xd8\x3d\0a"), true, SqlFileEncoding::Latin1},
        {"Utf32OutOfRange", BYTES("\0\0\xfe\xff\x7f\0\0\0"), true, SqlFileEncoding::Latin1},
    };
    for (const Case& c : cases) {
        const QString path = pathOf("in.bin");
        writeBytes(path, c.bytes);
        const SqlFileText read = ReadSqlFileText(path);
        EXPECT_EQ(read.binary, c.binary) << c.name;
        EXPECT_EQ(read.encoding, c.encoding) << c.name;
        const QString out = pathOf("out.bin");
        // Being binary changes nothing here: the text and encoding from the read are enough to
        // restore the bytes.
        WriteSqlFile(out, read.text, read.encoding);
        EXPECT_EQ(readBytes(out), c.bytes) << c.name;
    }
}

// A save that fails keeps the old file as it was.
TEST(SqlFile, AFailedWriteLeavesTheOldFile) {
    const QString path = pathOf("kept.sql");
    writeBytes(path, "old");
    // Reading stays allowed so that readBytes can open the file after the refused write.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    EXPECT_THROW(WriteSqlFile(path, QStringLiteral("new"), SqlFileEncoding::Utf8), AppError);
    EXPECT_EQ(readBytes(path), QByteArray("old"));
}

}  // namespace
