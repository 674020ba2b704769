#include "records/BlobFiles.h"

#include "app/AppError.h"
#include "app/AtomicSave.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/SqlDialect.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QLocale>
#include <cerrno>
#include <cstdint>

namespace {

constexpr qint64 kNoEngineLimit = 0x7fffffffffffLL;  // what memory allows

QString bytesText(qint64 n) {
    return QLocale::c().toString(n) + QStringLiteral(" bytes");
}

// Asks for a large array's memory in huge pages before it is filled: the
// system then takes a fault per 2 MB instead of one per 4 KB page, which for
// a file of a hundred megabytes costs more than reading it.
void preferHugePages(QByteArray& bytes) {
    constexpr qsizetype kWorthIt = qsizetype(8) << 20;
    if (bytes.size() < kWorthIt)
        return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(bytes.data());
    const std::uintptr_t first = (start + page - 1) & ~(page - 1);
    const std::uintptr_t end = (start + static_cast<std::uintptr_t>(bytes.size())) & ~(page - 1);
    // Only advice: where the system has none to give, small pages serve.
    ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

std::function<void()>& readHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void SetBlobFileReadHook(std::function<void()> hook) {
    readHook() = std::move(hook);
}

QString BlobDefaultFileName(const QVariant& companion) {
    if (!companion.isValid() || companion.isNull())
        return {};
    QString name = companion.toString().trimmed();
    const qsizetype cut =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    name = name.mid(cut + 1);
    // A drive letter left alone ("C:a.jpg") and names that mean a folder.
    if (name.size() > 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())
        name = name.mid(2);
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    name.remove(QChar(0));
    return name;
}

BlobLimit BlobSizeLimit(db::Connection& cn) {
    const db::SqlDialect& dialect = cn.dialect();
    if (dialect.blobLimit() > 0)
        return {dialect.blobLimit(), dialect.blobLimitText()};
    const QString variable = dialect.blobLimitVariable();
    if (variable.isEmpty())
        return {kNoEngineLimit, QString()};
    try {
        auto rs = cn.executeAwaited(QStringLiteral("SELECT @@") + variable);
        if (rs && rs->state() == db::Recordset::adStateOpen && !rs->eof()) {
            const qint64 limit = rs->currentValue(0).toLongLong();
            if (limit > 0)
                return {limit,
                        QStringLiteral("the server's %1 of ").arg(variable) + bytesText(limit)};
        }
    } catch (const AppError&) {
        // The server keeps its own limit: a larger value fails on Accept.
    }
    return {kNoEngineLimit, QString()};
}

QByteArray LoadBlobFile(const QString& path, const BlobLimit& limit) {
    const auto failed = [&path](const char* what, int errorNumber) {
        RaiseAppError(QStringLiteral("Cannot %1 '%2': %3")
                          .arg(QLatin1String(what), path, qt_error_string(errorNumber)));
    };
    // Not blocking: opening a pipe would wait for a program to write into it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        failed("open", errno);
    const struct CloseFile {
        int fd;
        ~CloseFile() { ::close(fd); }
    } closeFile{fd};
    struct stat atOpen {};
    if (::fstat(fd, &atOpen) != 0)
        failed("open", errno);
    if (S_ISDIR(atOpen.st_mode))
        failed("open", EISDIR);
    // A pipe or a device has no size to read to: it would be read without end.
    if (!S_ISREG(atOpen.st_mode))
        RaiseAppError(
            QStringLiteral("Cannot open '%1': it is a pipe or a device, not a file.").arg(path));
    const qint64 size = atOpen.st_size;
    if (size > limit.bytes)
        RaiseAppError(QStringLiteral("The file is too large for the database: %1, above %2.")
                          .arg(bytesText(size), limit.limitText.isEmpty() ? bytesText(limit.bytes)
                                                                          : limit.limitText));
    const auto changed = [&path] {
        RaiseAppError(
            QStringLiteral("Cannot read '%1': the file changed while it was read.").arg(path));
    };
    // The bytes go from the system straight into the array.
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    preferHugePages(bytes);
    qint64 done = 0;
    const auto readSome = [&](char* into, qint64 wanted) {
        if (readHook())
            readHook()();
        while (true) {
            const ssize_t n = ::read(fd, into, static_cast<size_t>(wanted));
            if (n >= 0)
                return qint64(n);
            if (errno != EINTR)
                failed("read", errno);
        }
    };
    while (done < size) {
        const qint64 n = readSome(bytes.data() + done, size - done);
        if (n == 0)
            changed();  // cut short since it was opened
        done += n;
    }
    // Nothing after the size taken at the start, and the file as it was then:
    // what was read is the whole file, not a mix of two.
    char probe[1];
    struct stat atEnd {};
    if (readSome(probe, sizeof probe) > 0 || ::fstat(fd, &atEnd) != 0 ||
        atEnd.st_size != atOpen.st_size || atEnd.st_mtim.tv_sec != atOpen.st_mtim.tv_sec ||
        atEnd.st_mtim.tv_nsec != atOpen.st_mtim.tv_nsec)
        changed();
    return bytes;
}

void SaveBlobFile(const QString& path, QByteArrayView bytes) {
    try {
        SaveFileAtomically(path, bytes);
    } catch (const AppError& e) {
        RaiseAppError(QStringLiteral("Cannot write '%1': %2").arg(path, e.description()));
    }
}
