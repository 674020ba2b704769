#include "records/BlobFiles.h"

#include "RaisedMessage.h"
#include "SqliteFiles.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "app/AppError.h"
#include "db/Connection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <cerrno>
#include <functional>
#include <utility>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Sets the read hook for one test and takes it away again.
class ReadHookGuard {
public:
    explicit ReadHookGuard(std::function<void()> hook) { SetBlobFileReadHook(std::move(hook)); }
    ~ReadHookGuard() { SetBlobFileReadHook({}); }
};

}  // namespace

TEST(BlobFilesTest, TheDefaultFileNameIsTheLastComponentOnly) {
    struct Case {
        QVariant value;
        const char* expected;
    };
    const Case cases[] = {
        {QVariant(QStringLiteral("a.jpg")), "a.jpg"},
        {QVariant(QStringLiteral("C:\\pics\\a.jpg")), "a.jpg"},
        {QVariant(QStringLiteral("/home/u/pics/b.png")), "b.png"},
        {QVariant(QStringLiteral("..\\..\\etc\\passwd")), "passwd"},
        {QVariant(QStringLiteral("../../x.bin")), "x.bin"},
        {QVariant(QStringLiteral("C:a.jpg")), "a.jpg"},
        {QVariant(QStringLiteral("pics/..")), ""},
        {QVariant(QStringLiteral("C:\\pics\\")), ""},
        {QVariant(QStringLiteral("  spaced.txt  ")), "spaced.txt"},
        {QVariant(42), "42"},
        {QVariant(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(BlobDefaultFileName(c.value), QString::fromLatin1(c.expected));
    }
}

TEST(BlobFilesTest, LoadingReadsTheWholeFileByteForByte) {
    // Larger than any buffer on the way and than the size from which the
    // memory is asked for in huge pages, and not a multiple of a block.
    QByteArray bytes(9 * 1024 * 1024 + 7, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 131) ^ (i >> 9));
    const QString path = testFolder() + QStringLiteral("/in.bin");
    writeTestFile(path, bytes);
    const BlobLimit limit{bytes.size(), QStringLiteral("the limit")};
    EXPECT_EQ(LoadBlobFile(path, limit), bytes);
    // An empty file is an empty value.
    writeTestFile(path, QByteArray());
    EXPECT_TRUE(LoadBlobFile(path, limit).isEmpty());
    // A missing file says so.
    try {
        LoadBlobFile(testFolder() + QStringLiteral("/absent.bin"), limit);
        FAIL() << "a missing file was loaded";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("Cannot open")))
            << e.description().toStdString();
    }
}

TEST(BlobFilesTest, SavingWritesAViewOfTheBytes) {
    const QByteArray whole("0123456789");
    const QString path = testFolder() + QStringLiteral("/part.bin");
    SaveBlobFile(path, QByteArrayView(whole).sliced(2, 5));
    EXPECT_EQ(readAll(path), QByteArray("23456"));
}

TEST(BlobFilesTest, SavingReplacesTheFileWholeAndAnEmptyValueLeavesItEmpty) {
    const QString path = testFolder() + QStringLiteral("/out.bin");
    writeTestFile(path, QByteArray(1000, 'x'));
    SaveBlobFile(path, QByteArray("abc"));
    EXPECT_EQ(readAll(path), QByteArray("abc"));
    SaveBlobFile(path, QByteArray());
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(testFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("out.bin")});
}

TEST(BlobFilesTest, AFailedSaveRaisesItsErrorAndLeavesNothingBehind) {
    // A folder where the file should go that does not exist.
    EXPECT_THROW(SaveBlobFile(testFolder() + QStringLiteral("/no/such/folder/x.bin"), "a"),
                 AppError);
    // The temporary file cannot replace a folder of that name.
    QDir(testFolder()).mkdir(QStringLiteral("taken"));
    EXPECT_THROW(SaveBlobFile(testFolder() + QStringLiteral("/taken"), "a"), AppError);
    EXPECT_TRUE(QFileInfo(testFolder() + QStringLiteral("/taken")).isDir());
    EXPECT_TRUE(QDir(testFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(BlobFilesTest, LoadingRefusesAFileAboveTheLimitBeforeReadingIt) {
    const QString path = testFolder() + QStringLiteral("/in.bin");
    writeTestFile(path, QByteArray(11, 'y'));
    EXPECT_EQ(LoadBlobFile(path, BlobLimit{11, QStringLiteral("eleven")}), QByteArray(11, 'y'));
    try {
        LoadBlobFile(path, BlobLimit{10, QStringLiteral("the test's limit of 10 bytes")});
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("the test's limit of 10 bytes")))
            << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("11 bytes")));
    }
    writeTestFile(path, QByteArray());
    EXPECT_TRUE(LoadBlobFile(path, BlobLimit{10, {}}).isEmpty());
    EXPECT_THROW(LoadBlobFile(testFolder() + QStringLiteral("/missing"), BlobLimit{10, {}}),
                 AppError);
}

TEST(BlobFilesTest, SqliteTakesAThousandMillionBytes) {
    db::Connection cn;
    cn.setConnectionString(sqliteString(testFolder() + QStringLiteral("/limit.db")));
    cn.open();
    const BlobLimit limit = BlobSizeLimit(cn);
    EXPECT_EQ(limit.bytes, 1000000000);
    EXPECT_TRUE(limit.limitText.contains(QStringLiteral("1,000,000,000")));
}

// Another program changes the file once its size was taken: cuts it short,
// adds to it, or writes other bytes over it. What was read is not the file,
// so nothing is loaded and the message says so.
TEST(BlobFilesTest, AFileThatChangesWhileItIsReadIsRefused) {
    const QString path = testFolder() + QStringLiteral("/changing.bin");
    const QByteArray name = QFile::encodeName(path);
    const QByteArray original(1 << 20, 'o');
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"cut to 1,000 bytes", [&] { ASSERT_EQ(::truncate(name.constData(), 1000), 0); }},
        {"grown by 1,000 bytes",
         [&] {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write(QByteArray(1000, 'g'));
         }},
        {"other bytes of the same size, written a second later",
         [&] {
             struct stat st {};
             ASSERT_EQ(::stat(name.constData(), &st), 0);
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write(QByteArray(original.size(), 'n'));
             f.close();
             const timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec + 1, st.st_mtim.tv_nsec}};
             ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
         }},
    };
    const BlobLimit limit{qint64(4) << 20, QStringLiteral("the limit")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeTestFile(path, original);
        bool changed = false;
        ReadHookGuard hook([&] {
            if (!std::exchange(changed, true))
                c.change();
        });
        EXPECT_EQ(
            raisedMessage([&] { LoadBlobFile(path, limit); }),
            QStringLiteral("Cannot read '%1': the file changed while it was read.").arg(path));
        EXPECT_TRUE(changed);
    }
    // Left alone, the same file loads.
    writeTestFile(path, original);
    EXPECT_EQ(LoadBlobFile(path, limit), original);
}

// A pipe or a device would be read without end (or wait for a writer), and a
// folder holds no value: each is refused before anything is read.
TEST(BlobFilesTest, OnlyAFileLoads) {
    const QString fifo = testFolder() + QStringLiteral("/pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const BlobLimit limit{1 << 20, QStringLiteral("the limit")};
    for (const QString& path : {fifo, QStringLiteral("/dev/zero"), QStringLiteral("/dev/null")}) {
        EXPECT_EQ(
            raisedMessage([&] { LoadBlobFile(path, limit); }),
            QStringLiteral("Cannot open '%1': it is a pipe or a device, not a file.").arg(path));
    }
    EXPECT_EQ(raisedMessage([&] { LoadBlobFile(testFolder(), limit); }),
              QStringLiteral("Cannot open '%1': %2").arg(testFolder(), qt_error_string(EISDIR)));
}
