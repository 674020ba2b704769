/*
 * Checks that SaveFileAtomically() puts the whole new text in place or, when it fails, leaves the
 * old file as it was, with no temporary file beside it. The tests prepare a file, save over it and
 * then look at its bytes, its mode and the names in the folder. Failures are compared by the
 * message raised. The umask and the file size limit act on the whole process, so objects hold them
 * for a scope and no longer.
 */
#include "app/AtomicSave.h"

#include "FileSizeLimit.h"
#include "RaisedMessage.h"
#include "TestFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace {

QString pathOf(const QString& name) {
    return testFolder() + QLatin1Char('/') + name;
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    // A check that ends the function is allowed only in functions returning void, so this one goes
    // on, and a file that cannot be opened reads as empty.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    // Drops the file type and keeps the permission bits with setuid, setgid and sticky: 0100644
    // becomes 0644.
    return st.st_mode & 07777;
}

void setMode(const QString& path, mode_t mode) {
    // A failure here ends only this helper; the calling test runs on, marked as failed.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// Every name in the test folder, hidden ones too: a save leaves no temporary file.
QStringList folderEntries() {
    return QDir(testFolder())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDir::Name);
}

// Sets the process's umask for one test and puts it back.
class UmaskGuard {
public:
    // umask() returns the old mask while setting the new one, and the destructor puts it back even
    // when a failed ASSERT leaves the test early.
    explicit UmaskGuard(mode_t mask) : mSaved(::umask(mask)) {}
    ~UmaskGuard() { ::umask(mSaved); }

private:
    mode_t mSaved;
};

TEST(AtomicSave, NewFilesTakeTheAccessAskedFor) {
    // Fixes the result of the first save: 0666 without the bits of 022 is 0644. The 0600 of the
    // second has no bits that this mask could remove.
    UmaskGuard mask(022);
    const QString shared = pathOf(QStringLiteral("query.sql"));
    SaveFileAtomically(shared, "select 1");
    EXPECT_EQ(readBytes(shared), QByteArray("select 1"));
    EXPECT_EQ(modeOf(shared), 0644u);

    const QString own = pathOf(QStringLiteral("Dorvex.ini.xml"));
    SaveFileAtomically(own, "<Dorvex/>", NewFileAccess::OwnerOnly);
    EXPECT_EQ(readBytes(own), QByteArray("<Dorvex/>"));
    EXPECT_EQ(modeOf(own), 0600u);

    EXPECT_EQ(folderEntries(),
              QStringList({QStringLiteral("Dorvex.ini.xml"), QStringLiteral("query.sql")}));
}

TEST(AtomicSave, AnExistingFileKeepsItsModeWhateverAccessIsAsked) {
    struct Case {
        mode_t mode;
        NewFileAccess access;
    };
    // The first two modes differ from what the access asked for would give a new file: 0640 must
    // not widen to 0644, nor 0644 shrink to 0600. The last shows that the execute bits survive.
    const Case cases[] = {{0640, NewFileAccess::Everyone},
                          {0644, NewFileAccess::OwnerOnly},
                          {0600, NewFileAccess::Everyone},
                          {0755, NewFileAccess::Everyone}};
    for (const Case& c : cases) {
        const QString path = pathOf(QStringLiteral("kept.txt"));
        writeTestFile(path, "old text");
        setMode(path, c.mode);
        SaveFileAtomically(path, "new", c.access);
        EXPECT_EQ(readBytes(path), QByteArray("new"));
        EXPECT_EQ(modeOf(path), c.mode) << std::oct << c.mode;
        EXPECT_EQ(folderEntries(), QStringList(QStringLiteral("kept.txt")));
    }
}

TEST(AtomicSave, ALinkStaysALinkAndItsTargetIsReplaced) {
    const QString target = pathOf(QStringLiteral("real.sql"));
    const QString link = pathOf(QStringLiteral("link.sql"));
    writeTestFile(target, "old");
    ASSERT_TRUE(QFile::link(target, link));
    SaveFileAtomically(link, "new");
    // Both checks are needed: a save that replaced the link itself would leave a plain file here
    // and the old text in the target.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readBytes(target), QByteArray("new"));
}

TEST(AtomicSave, AnEmptyTextMakesAnEmptyFile) {
    const QString path = pathOf(QStringLiteral("empty.sql"));
    writeTestFile(path, "something");
    SaveFileAtomically(path, QByteArray());
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

// A large file is written in pieces of 8 MB while a thread flushes it; one
// of two and a bit pieces arrives byte for byte, over a large file whose
// space is given back after the save.
TEST(AtomicSave, AFileOfSeveralPiecesArrivesWhole) {
    const QString path = pathOf(QStringLiteral("value.bin"));
    writeTestFile(path, QByteArray(9 << 20, 'o'));
    // That is 16,789,561 bytes: two full pieces of 8,388,608 and a third of 12,345. The array
    // starts uninitialised, and the loop fills every byte of it.
    QByteArray bytes(2 * (8 << 20) + 12345, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7919) >> 3);
    SaveFileAtomically(path, bytes);
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_EQ(folderEntries(), QStringList(QStringLiteral("value.bin")));
}

// The disk fills up in the middle of the save, of a small file and of one of
// several pieces flushed while it is written: the old file stays whole, the
// message says why, and the half-written bytes are gone.
TEST(AtomicSave, AWriteThatRunsOutOfRoomLeavesTheOldFileWhole) {
    struct Case {
        qsizetype size;
        rlim_t room;
    };
    // The small file stops after 16 KB of its 256 KB. The large one has 24 MB and room for 12, so
    // its first piece fits and the second breaks off halfway.
    const Case cases[] = {
        {256 * 1024, 16 * 1024},
        {3 * (8 << 20), 12 << 20},
    };
    const QString path = pathOf(QStringLiteral("big.sql"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        writeTestFile(path, "the old text");
        const QByteArray big(c.size, 'x');
        // Declared outside the block so that it outlives the limit, which must be gone before the
        // checks below.
        QString message;
        {
            FileSizeLimit limit(c.room);
            ASSERT_TRUE(limit.active());
            message = raisedMessage([&] { SaveFileAtomically(path, big); });
        }
        // Hitting a file size limit gives EFBIG, not the ENOSPC of a disk that is really full; the
        // next test covers that one.
        EXPECT_EQ(message, qt_error_string(EFBIG));
        EXPECT_EQ(readBytes(path), QByteArray("the old text"));
        EXPECT_EQ(folderEntries(), QStringList(QStringLiteral("big.sql")));
    }
}

TEST(AtomicSave, AFullDiskIsSaidInWords) {
    // On Linux every write to this device fails with ENOSPC, so a full disk can be had without
    // filling one.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full on this system";
    EXPECT_EQ(raisedMessage([] { SaveFileAtomically(QStringLiteral("/dev/full"), "x"); }),
              QStringLiteral("The disk is full"));
}

TEST(AtomicSave, FailuresNameTheCauseAndChangeNothing) {
    const QString readOnly = pathOf(QStringLiteral("locked.sql"));
    writeTestFile(readOnly, "locked");
    setMode(readOnly, 0444);
    // The folder is writable, and renaming a new file over the old needs no more than that, so the
    // refusal has to come from the file's own mode.
    EXPECT_EQ(raisedMessage([&] { SaveFileAtomically(readOnly, "new"); }), qt_error_string(EACCES));
    EXPECT_EQ(readBytes(readOnly), QByteArray("locked"));
    EXPECT_EQ(modeOf(readOnly), 0444u);

    // Missing parent folders are not created; the listing at the end would show "no" if they were.
    EXPECT_EQ(
        raisedMessage([] { SaveFileAtomically(pathOf(QStringLiteral("no/such/x.sql")), "x"); }),
        qt_error_string(ENOENT));
    EXPECT_EQ(raisedMessage([] { SaveFileAtomically(testFolder(), "x"); }),
              qt_error_string(EISDIR));
    EXPECT_EQ(raisedMessage([] { SaveFileAtomically(QString(), "x"); }), qt_error_string(ENOENT));

    EXPECT_EQ(folderEntries(), QStringList(QStringLiteral("locked.sql")));
}

TEST(AtomicSave, AFolderTheUserMayNotWriteRefusesTheSave) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser may write into any folder";
    const QString closed = pathOf(QStringLiteral("closed"));
    ASSERT_TRUE(QDir(testFolder()).mkdir(QStringLiteral("closed")));
    writeTestFile(closed + QStringLiteral("/x.sql"), "old");
    // The folder can still be listed and entered, but no file can be made, renamed or deleted in
    // it.
    setMode(closed, 0555);
    EXPECT_EQ(raisedMessage([&] { SaveFileAtomically(closed + QStringLiteral("/x.sql"), "new"); }),
              qt_error_string(EACCES));
    // Opened again before the checks, so that the folder's contents can be deleted afterwards.
    setMode(closed, 0755);
    EXPECT_EQ(readBytes(closed + QStringLiteral("/x.sql")), QByteArray("old"));
    EXPECT_EQ(QDir(closed).entryList(QDir::Files | QDir::Hidden), QStringList("x.sql"));
}

TEST(AtomicSave, ErrorNumbersInWords) {
    EXPECT_EQ(FileErrorText(ENOSPC), QStringLiteral("The disk is full"));
    // EDQUOT means the user's disk quota is used up; it gets the same words as a full disk.
    EXPECT_EQ(FileErrorText(EDQUOT), QStringLiteral("The disk is full"));
    EXPECT_EQ(FileErrorText(EACCES), qt_error_string(EACCES));
    // Without this the comparison above would also pass if both texts were empty.
    EXPECT_FALSE(FileErrorText(EACCES).isEmpty());
}

}  // namespace
