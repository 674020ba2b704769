#include "app/AtomicSave.h"

#include "app/AppError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QRandomGenerator>
#include <QThreadPool>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

namespace {

[[noreturn]] void raiseError(int errorNumber) {
    RaiseAppError(FileErrorText(errorNumber));
}

// A large file is written a piece at a time.
constexpr qsizetype kPiece = qsizetype(8) << 20;

// Flushes a file to the disk on a thread of its own while it is being
// written: the disk takes the first pieces while the later ones are still
// copied, and the flush that ends the save waits for the last ones only.
// Each flush covers whatever has been written when it starts.
class FlushWhileWriting {
public:
    explicit FlushWhileWriting(int fd) : mFd(fd), mThread([this] { run(); }) {}
    ~FlushWhileWriting() { stop(); }

    void written() {
        {
            std::lock_guard lock(mMutex);
            ++mPieces;
        }
        mWake.notify_one();
    }

    // Waits for the flush under way. The first error number a flush met, or
    // 0: the system reports a write error to one flush only, which may have
    // been this thread's.
    int stop() {
        {
            std::lock_guard lock(mMutex);
            mStop = true;
        }
        mWake.notify_one();
        if (mThread.joinable())
            mThread.join();
        return mError;
    }

private:
    void run() {
        std::unique_lock lock(mMutex);
        int flushed = 0;
        while (true) {
            mWake.wait(lock, [&] { return mStop || mPieces > flushed; });
            if (mStop || mError != 0)
                return;
            flushed = mPieces;
            lock.unlock();
            // A device that cannot be flushed (EINVAL) holds no file to keep.
            const int error = ::fdatasync(mFd) == 0 || errno == EINVAL ? 0 : errno;
            lock.lock();
            mError = error;
        }
    }

    const int mFd;
    std::mutex mMutex;
    std::condition_variable mWake;
    int mPieces = 0;
    bool mStop = false;
    int mError = 0;
    std::thread mThread;  // last: it starts once the members above exist
};

// Writes every byte; false with errno set when the system refuses one. A
// file of several pieces is flushed while it is written.
bool writeAll(int fd, QByteArrayView bytes) {
    std::optional<FlushWhileWriting> flusher;
    if (bytes.size() > kPiece)
        flusher.emplace(fd);
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    off_t written = 0;
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(std::min(left, kPiece)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            if (flusher)
                flusher->stop();
            errno = error;
            return false;
        }
        if (flusher) {
            // Only a start of the piece's way to the disk: no error of it
            // matters, the flushes report.
            ::sync_file_range(fd, written, n, SYNC_FILE_RANGE_WRITE);
            flusher->written();
        }
        data += n;
        left -= n;
        written += n;
    }
    if (const int error = flusher ? flusher->stop() : 0) {
        errno = error;
        return false;
    }
    return true;
}

// Flushes and closes fd, keeping the first error number seen: a full disk
// may first show when the data is flushed.
bool finish(int fd, bool ok, int& errorNumber) {
    if (ok && ::fsync(fd) != 0 && errno != EINVAL)
        ok = false;
    if (!ok)
        errorNumber = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        errorNumber = errno;
    }
    return ok;
}

// Keeps a large file that a save replaces open over the rename, so that the
// system frees its blocks when it is closed, on a pool thread, rather than in
// the rename: for a file of a hundred megabytes that takes tens of
// milliseconds, more on a disk that is told of every block freed.
class ReplacedFile {
public:
    ReplacedFile(const QByteArray& path, off_t size)
        : mFd(size >= kPiece ? ::open(path.constData(), O_PATH | O_CLOEXEC) : -1) {}
    ~ReplacedFile() {
        if (mFd >= 0)
            ::close(mFd);
    }
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    // Called once the file is replaced.
    void release() {
        if (mFd >= 0)
            QThreadPool::globalInstance()->start([fd = mFd] { ::close(fd); });
        mFd = -1;
    }

private:
    int mFd;
};

// A device or a pipe is no file to replace: the bytes go into it as they are.
void writeInto(const QByteArray& target, QByteArrayView bytes) {
    const int fd = ::open(target.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        raiseError(errno);
    int errorNumber = 0;
    if (!finish(fd, writeAll(fd, bytes), errorNumber))
        raiseError(errorNumber);
}

// The file a save replaces: the target of a symbolic link, so the link stays.
QByteArray resolvedTarget(const QByteArray& path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char* real = ::realpath(path.constData(), nullptr);
    if (!real)
        return path;  // a dangling link is replaced by the file
    QByteArray target(real);
    std::free(real);
    return target;
}

// A fresh file next to the target, opened for writing; -1 with errno set.
int createTemporary(const QString& folder, const QString& name, mode_t mode, QByteArray& tmpPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString suffix = QString::number(QRandomGenerator::global()->generate64(), 16);
        tmpPath = QFile::encodeName(folder + QStringLiteral("/.") + name.left(64) +
                                    QLatin1Char('.') + suffix + QStringLiteral(".part"));
        const int fd = ::open(tmpPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void syncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

QString FileErrorText(int errorNumber) {
    if (errorNumber == ENOSPC || errorNumber == EDQUOT)
        return QStringLiteral("The disk is full");
    return qt_error_string(errorNumber);
}

void SaveFileAtomically(const QString& path, QByteArrayView bytes, NewFileAccess access) {
    if (path.isEmpty())
        raiseError(ENOENT);
    const QByteArray target = resolvedTarget(QFile::encodeName(path));

    struct stat st {};
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (!exists && errno != ENOENT)
        raiseError(errno);
    if (exists && S_ISDIR(st.st_mode))
        raiseError(EISDIR);
    if (exists && !S_ISREG(st.st_mode)) {
        writeInto(target, bytes);
        return;
    }
    // The rename would replace a file the user may not write, or one nobody
    // may write, which the user made read-only.
    if (exists && ::access(target.constData(), W_OK) != 0)
        raiseError(errno);
    if (exists && (st.st_mode & 0222) == 0)
        raiseError(EACCES);

    const QString targetName = QFile::decodeName(target);
    const qsizetype slash = targetName.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0    ? QStringLiteral(".")
                           : slash == 0 ? QStringLiteral("/")
                                        : targetName.left(slash);
    const QString name = targetName.mid(slash + 1);

    // Nobody else may read the bytes before they have their final mode.
    const mode_t createMode = exists || access == NewFileAccess::OwnerOnly ? 0600 : 0666;
    QByteArray tmpPath;
    const int fd = createTemporary(folder, name, createMode, tmpPath);
    if (fd < 0)
        raiseError(errno);

    bool ok = true;
    if (exists && ::fchmod(fd, st.st_mode & 07777) != 0)
        ok = false;
    ok = ok && writeAll(fd, bytes);
    int errorNumber = 0;
    ok = finish(fd, ok, errorNumber);
    ReplacedFile replaced(target, exists ? st.st_size : 0);
    if (ok && ::rename(tmpPath.constData(), target.constData()) != 0) {
        ok = false;
        errorNumber = errno;
    }
    if (!ok) {
        ::unlink(tmpPath.constData());
        raiseError(errorNumber);
    }
    syncFolder(folder);
    replaced.release();
}
