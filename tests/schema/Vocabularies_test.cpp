// The word lists and the vocabulary file.
#include "schema/Vocabularies.h"
#include "FileSizeLimit.h"
#include "TestSupport.h"
#include "app/AppGlobals.h"
#include "schema/VocabularyFile.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

// A file that cannot be opened gives a marker text, so a check for empty content fails when the
// file is absent instead of passing by mistake.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Replaces the whole content, and the file is closed on return, so it can be read at once. A
// failed ASSERT leaves only this helper; the test that called it goes on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

}  // namespace

// Keys match in any letter case but are listed as first written and in the order they were added,
// not sorted.
TEST(WordLists, KeysIgnoreLetterCaseAndKeepTheirOrder) {
    WordLists lists;
    EXPECT_TRUE(lists.add(QStringLiteral("d2")));
    EXPECT_TRUE(lists.add(QStringLiteral("d1")));
    EXPECT_FALSE(lists.add(QStringLiteral("D2")));
    ASSERT_NE(lists.find(QStringLiteral("D1")), nullptr);
    // find returns a pointer to the stored list itself, so words appended through it are seen by
    // the next find.
    lists.find(QStringLiteral("d1"))->append(QStringLiteral("x"));
    EXPECT_EQ(*lists.find(QStringLiteral("D1")), QStringList{QStringLiteral("x")});
    EXPECT_EQ(lists.keys(), (QStringList{"d2", "d1"}));
    EXPECT_TRUE(lists.remove(QStringLiteral("D2")));
    // The first remove, though spelled D2, took the entry d2, so there is nothing left to remove.
    EXPECT_FALSE(lists.remove(QStringLiteral("d2")));
    EXPECT_EQ(lists.find(QStringLiteral("d2")), nullptr);
    EXPECT_EQ(lists.size(), 1);
}

// Two rules meet here: the collection names are exact, so _tables finds nothing, while the keys
// inside a collection ignore case, so _global finds _Global.
TEST(Vocabularies, HoldsTheThreeCollectionsByTheirExactNames) {
    Vocabularies v;
    EXPECT_EQ(v.collection(QStringLiteral("_Tables")), &v.tables());
    EXPECT_EQ(v.collection(QStringLiteral("_Fields")), &v.fields());
    EXPECT_EQ(v.collection(QStringLiteral("_Custom")), &v.custom());
    EXPECT_EQ(v.collection(QStringLiteral("_tables")), nullptr);
    // The _Global list exists from the start, which lets global() be used without adding it first.
    EXPECT_EQ(v.custom().keys(), QStringList{QStringLiteral("_Global")});
    EXPECT_TRUE(v.global().isEmpty());

    v.global() << QStringLiteral("old");
    // The old words go and the new ones are taken as they are, duplicates included.
    v.replaceGlobal({QStringLiteral("new"), QStringLiteral("new")});
    EXPECT_EQ(*v.custom().find(QStringLiteral("_global")), (QStringList{"new", "new"}));

    v.tables().add(QStringLiteral("d1"));
    // After a reset the word lists of the databases are gone, but the global list is there again,
    // empty and ready for use.
    v.reset();
    EXPECT_EQ(v.tables().size(), 0);
    EXPECT_TRUE(v.global().isEmpty());
}

// Text is split into lines, leading spaces are dropped and lines left empty are skipped. In the
// first case the last line is three spaces, which shrinks to nothing, so four lines give two
// words.
TEST(VocabularyFile, LinesBecomeWords) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList words;
    };
    // A byte-order mark decides the encoding. Without one, valid UTF-8 is read as such, and other
    // bytes become one character each: F6 DF is no UTF-8 sequence, so it reads as ö and ß. The
    // UTF-16 cases give their length, 2 bytes of mark and 5 characters of 2 bytes, because a plain
    // literal would end at its first zero byte.
    const Case cases[] = {
        {"leading spaces go, trailing spaces stay, blank lines are skipped",
         "  alpha\r\nbeta  \r\n\r\n   \r\n",
         {"alpha", "beta  "}},
        {"tabs are kept at both ends", "\tone\t\r\n", {"\tone\t"}},
        {"words may hold spaces", "order by\r\n", {"order by"}},
        {"a last line without a line end counts", "a\r\nb", {"a", "b"}},
        {"a lone CR ends a line", "a\rb\r", {"a", "b"}},
        {"a lone LF ends a line", "a\nb\n", {"a", "b"}},
        {"CR CR LF is an empty line between", "a\r\r\nb\r\n", {"a", "b"}},
        {"an empty file", "", {}},
        {"UTF-8 text",
         "gr\xc3\xb6\xc3\x9f"
         "e\r\n",
         {QString::fromUtf8("größe")}},
        {"other 8-bit text keeps every byte",
         "gr\xf6\xdf"
         "e\r\n",
         {QString::fromLatin1("gr\xf6\xdf"
                              "e")}},
        {"duplicates stay", "x\r\nx\r\n", {"x", "x"}},
        {"a UTF-8 byte-order mark is no part of the first word",
         "\xef\xbb\xbf"
         "alpha\r\nbeta\r\n",
         {"alpha", "beta"}},
        {"UTF-16 LE by its byte-order mark",
         QByteArray("\xff\xfe"
                    "a\0\xe4\0\r\0\n\0b\0",
                    12),
         {QString::fromUtf8("a\xc3\xa4"), "b"}},
        {"UTF-16 BE by its byte-order mark",
         QByteArray("\xfe\xff\0a\0\xe4\0\r\0\n\0b", 12),
         {QString::fromUtf8("a\xc3\xa4"), "b"}},
    };
    const QString path = testFolder() + QStringLiteral("/words.txt");
    for (const Case& c : cases) {
        writeBytes(path, c.bytes);
        // A new list for each case, as loading appends to what is there. An empty file still
        // counts as loaded.
        WordList list;
        EXPECT_TRUE(LoadWordList(list, path)) << c.what;
        EXPECT_EQ(list, c.words) << c.what;
    }
}

// The return value tells a missing file from an empty one, and on false the list is left as it
// was.
TEST(VocabularyFile, LoadingAppendsAndAMissingFileReadsNothing) {
    WordList list{QStringLiteral("kept")};
    EXPECT_FALSE(LoadWordList(list, testFolder() + QStringLiteral("/none.txt")));
    EXPECT_EQ(list, QStringList{QStringLiteral("kept")});
    const QString path = testFolder() + QStringLiteral("/words.txt");
    writeBytes(path, "more\r\n");
    EXPECT_TRUE(LoadWordList(list, path));
    EXPECT_EQ(list, (QStringList{"kept", "more"}));
}

// The last argument chooses between replacing the file (false) and adding to it (true). Spaces and
// tabs are written as they stand.
TEST(VocabularyFile, SavingWritesCrLfAfterEveryWord) {
    const QString path = testFolder() + QStringLiteral("/words.txt");
    ASSERT_TRUE(SaveWordList(path, {QStringLiteral("a b"), QStringLiteral("\tc  ")}, false));
    EXPECT_EQ(readBytes(path), QByteArray("a b\r\n\tc  \r\n"));
    // Since the last word has its line end too, the added word starts on a line of its own.
    ASSERT_TRUE(SaveWordList(path, {QStringLiteral("d")}, true));
    EXPECT_EQ(readBytes(path), QByteArray("a b\r\n\tc  \r\nd\r\n"));
    ASSERT_TRUE(SaveWordList(path, {QString::fromUtf8("größe")}, false));
    EXPECT_EQ(readBytes(path), QByteArray("gr\xc3\xb6\xc3\x9f"
                                          "e\r\n"));
    // An empty list leaves an empty file, not a missing one, for which readBytes would return its
    // marker.
    ASSERT_TRUE(SaveWordList(path, {}, false));
    EXPECT_EQ(readBytes(path), QByteArray());

    // Saved and read again, a list comes back as it was.
    const WordList words{QStringLiteral("x"), QStringLiteral("y  "), QStringLiteral("x")};
    // Trailing spaces and duplicates survive the round trip. Leading spaces would not, because
    // loading drops them.
    ASSERT_TRUE(SaveWordList(path, words, false));
    WordList back;
    ASSERT_TRUE(LoadWordList(back, path));
    EXPECT_EQ(back, words);

    // So does a first word that begins with a byte-order mark, which reading
    // would take for the file's own.
    const WordList marked{QString(QChar(0xfeff)) + QStringLiteral("first"), QStringLiteral("x")};
    // Reading drops a mark at the start of the file, so the word keeps its own only if the file
    // has another one before it.
    ASSERT_TRUE(SaveWordList(path, marked, false));
    WordList markedBack;
    ASSERT_TRUE(LoadWordList(markedBack, path));
    EXPECT_EQ(markedBack, marked);
}

// Words added to a file of another encoding are written with its old words
// in the one encoding of the file, so all of them read back.
TEST(VocabularyFile, AddingToAFileOfAnotherEncodingKeepsEveryWord) {
    const QString path = testFolder() + QStringLiteral("/words.txt");
    // The same word, aä, in UTF-16 LE, in a single-byte encoding and in UTF-8 with a byte-order
    // mark. The first needs its length, 2 bytes of mark and 4 characters of 2 bytes, because of
    // the zero bytes.
    const QByteArray files[] = {
        QByteArray("\xff\xfe"
                   "a\0\xe4\0\r\0\n\0",
                   10),
        QByteArray("a\xe4\r\n"),
        QByteArray("\xef\xbb\xbf"
                   "a\xc3\xa4\r\n"),
    };
    const QString old = QString::fromUtf8("a\xc3\xa4");
    const QString added = QString::fromUtf8(
        "gr\xc3\xb6\xc3\x9f"
        "e");
    for (const QByteArray& bytes : files) {
        writeBytes(path, bytes);
        // Putting UTF-8 bytes behind the old ones would garble the new word: in the first file
        // they would be read in pairs, and in the second the lone E4 makes the whole file invalid
        // UTF-8, so each byte would become a letter.
        ASSERT_TRUE(SaveWordList(path, {added}, true));
        WordList back;
        ASSERT_TRUE(LoadWordList(back, path));
        EXPECT_EQ(back, (QStringList{old, added})) << bytes.toHex().constData();
    }
}

TEST(VocabularyFile, AFailedSaveReportsWhyAndLeavesWhatStoodThere) {
    // A folder where the file should be: the rename over it fails.
    const QString path = testFolder() + QStringLiteral("/words.txt");
    // Makes words.txt itself a folder that is not empty. This works only if no file of that name
    // stands in the test folder yet.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    QString error;
    EXPECT_FALSE(SaveWordList(path, {QStringLiteral("new")}, false, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(path + QStringLiteral("/inside")).isDir());
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(testFolder()).entryList(QDir::Files), QStringList());
}

// The edited text follows the same line rules as the file: leading spaces go, trailing ones stay,
// blank lines are skipped.
TEST(VocabularyText, EditedLinesBecomeWords) {
    struct Case {
        const char* what;
        QString text;
        QStringList words;
    };
    const Case cases[] = {
        {"CR LF lines", "  a\r\nb  \r\n\r\n", {"a", "b  "}},
        {"a last piece without a line end", "a\r\nb", {"a", "b"}},
        {"the editor's own LF lines", "a\nb\n", {"a", "b"}},
        {"only blanks", "   \r\n\r\n", {}},
    };
    for (const Case& c : cases) {
        WordList list;
        AddLines(list, c.text);
        EXPECT_EQ(list, c.words) << c.what;
    }
    // JoinLines adds to the text it is given and puts CR LF after each word. Unlike AddLines it
    // trims nothing, so the space before b stays.
    QString text = QStringLiteral("x\r\n");
    JoinLines(text, {QStringLiteral("a"), QStringLiteral(" b")});
    EXPECT_EQ(text, QStringLiteral("x\r\na\r\n b\r\n"));
}

TEST(VocabularyText, StartUpEditAndConfirm) {
    writeBytes(globals().vocabFile, "  alpha\r\nbeta  \r\n\r\n   \r\n");
    // Gives LoadVocabulary something to clear: it resets all collections before it reads the file,
    // so this key must be gone afterwards.
    vocabularies().tables().add(QStringLiteral("d1"));
    LoadVocabulary();
    EXPECT_EQ(vocabularies().tables().size(), 0);
    EXPECT_EQ(vocabularies().global(), (QStringList{"alpha", "beta  "}));
    EXPECT_EQ(VocabularyText(), QStringLiteral("alpha\r\nbeta  \r\n"));

    // An empty result means success. The editor's text may use bare LF, but the file gets CR LF
    // after every word, the last one included.
    EXPECT_EQ(ConfirmVocabularyText(QStringLiteral("one\ntwo")), QString());
    EXPECT_EQ(vocabularies().global(), (QStringList{"one", "two"}));
    EXPECT_EQ(readBytes(globals().vocabFile), QByteArray("one\r\ntwo\r\n"));

    // An empty text empties the list and the file.
    EXPECT_EQ(ConfirmVocabularyText(QString()), QString());
    EXPECT_TRUE(vocabularies().global().isEmpty());
    EXPECT_EQ(readBytes(globals().vocabFile), QByteArray());

    // A missing file at start-up is silent.
    QFile::remove(globals().vocabFile);
    LoadVocabulary();
    EXPECT_TRUE(vocabularies().global().isEmpty());
}

TEST(VocabularyText, AWriteFailureKeepsTheEditedWords) {
    // The folder does not exist, so the save has nowhere to write. The setting is shared by the
    // whole program and is put back at the end; the checks between are EXPECTs, so a failure does
    // not skip that.
    setAppFolder(testFolder() + QStringLiteral("/no such folder"));
    const QString message = ConfirmVocabularyText(QStringLiteral("kept"));
    EXPECT_TRUE(message.startsWith(QLatin1String("Error saving vocabulary: ")))
        << message.toStdString();
    // Longer than the prefix, so a reason follows it.
    EXPECT_GT(message.size(), QStringLiteral("Error saving vocabulary: ").size());
    // The words are taken over in memory even though the save failed, so the user's edit is not
    // lost.
    EXPECT_EQ(vocabularies().global(), QStringList{QStringLiteral("kept")});
    setAppFolder(testFolder());
}

// The disk fills up while the edited words are written (the file may grow no
// more than a few bytes): the old file keeps its words, no temporary file
// stays, and the message says why.
TEST(VocabularyText, AFullDiskKeepsTheOldFileAndSaysWhy) {
    const QByteArray old("alpha\r\nbeta\r\ngamma\r\n");
    writeBytes(globals().vocabFile, old);
    QString message;
    {
        // The new text needs 27 bytes, so writing stops at 8. The limit lives only in this block
        // and is gone before the checks below.
        FileSizeLimit limit(8);
        // Without a working limit the save would succeed and the test would show nothing about a
        // full disk.
        ASSERT_TRUE(limit.active());
        message = ConfirmVocabularyText(QStringLiteral("alpha\nbeta\ngamma\ndelta\n"));
    }
    // EFBIG is the system's error for a file that grows past its size limit, and its text must
    // reach the message.
    EXPECT_EQ(message, QStringLiteral("Error saving vocabulary: ") + qt_error_string(EFBIG));
    EXPECT_EQ(readBytes(globals().vocabFile), old);
    // Hidden files are listed too, so a temporary file whose name starts with a point would be
    // noticed.
    EXPECT_EQ(QDir(testFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(globals().vocabFile).fileName()});
}
