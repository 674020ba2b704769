/*
 * Checks reading and writing whole text files as UTF-8, with line ends and byte order mark left
 * untouched. Most tests write through one side and inspect the raw bytes with plain QFile helpers,
 * so an error made alike in reading and writing cannot cancel itself out. Failures must arrive as
 * AppError.
 */
#include "editor/TextFile.h"

#include "TestSupport.h"
#include "app/AppError.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    // ASSERT_TRUE returns without a value and so does not compile here; putBytes is void and can
    // use it.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void putBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The QFile destructor closes the file, so the bytes are on disk before the caller reads them.
    f.write(bytes);
}

QString inFolder(const char* name) {
    return testFolder() + QLatin1Char('/') + QLatin1String(name);
}

TEST(TextFile, WritesExactlyTheUtf8OfTheTextAndReadsItBack) {
    // QStringLiteral takes its length from the literal, so the last text really contains a null
    // character followed by "nul".
    const QString texts[] = {
        QString(),
        QStringLiteral("SELECT 1"),
        QStringLiteral("a\nb\n"),
        QStringLiteral("a\r\nb\r\n"),
        QStringLiteral("a\r\nb\nc\rd"),
        QStringLiteral("Gr\u00fc\u00dfe \u2014 \u65e5\u672c\u00a0\U0001F600"),
        QStringLiteral("tab\there\0nul"),
    };
    for (const QString& text : texts) {
        const QString path = inFolder("out.txt");
        WriteTextFile(path, text);
        EXPECT_EQ(fileBytes(path), text.toUtf8());
        EXPECT_EQ(ReadTextFile(path), text);
    }
}

TEST(TextFile, OverwritingAFileLeavesNothingOfTheLongerOldText) {
    const QString path = inFolder("out.txt");
    WriteTextFile(path, QStringLiteral("a long first text\r\n"));
    WriteTextFile(path, QStringLiteral("short"));
    EXPECT_EQ(fileBytes(path), QByteArray("short"));
}

TEST(TextFile, AByteOrderMarkInAFileIsKeptSoTheFileSavesBackTheSame) {
    const QString path = inFolder("bom.txt");
    const QByteArray bytes("\xEF\xBB\xBFSELECT 1\r\n");
    putBytes(path, bytes);
    const QString text = ReadTextFile(path);
    EXPECT_EQ(text, QStringLiteral("\uFEFFSELECT 1\r\n"));
    WriteTextFile(path, text);
    EXPECT_EQ(fileBytes(path), bytes);
}

TEST(TextFile, FailuresRaiseTheProgramsErrorWithADescription) {
    // EXPECT_THROW does not hand over the exception, so try and catch are needed to look at the
    // description.
    try {
        ReadTextFile(inFolder("missing.txt"));
        ADD_FAILURE() << "reading a missing file succeeded";
    } catch (const AppError& e) {
        EXPECT_FALSE(e.description().isEmpty());
    }
    try {
        WriteTextFile(inFolder("no/such/folder/x.txt"), QStringLiteral("x"));
        ADD_FAILURE() << "writing into a missing folder succeeded";
    } catch (const AppError& e) {
        EXPECT_FALSE(e.description().isEmpty());
    }
    // A folder is not a text file.
    EXPECT_THROW(ReadTextFile(testFolder()), AppError);
}

}  // namespace
