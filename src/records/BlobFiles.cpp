#include "records/BlobFiles.h"

#include "app/AppError.h"
#include "app/AtomicSave.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/SqlDialect.h"

#include <sys/mman.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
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

}  // namespace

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
        auto rs = cn.execute(QStringLiteral("SELECT @@") + variable);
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
    QFile file(path);
    const qint64 size = QFileInfo(path).size();
    const auto tooLarge = [&limit](qint64 bytes) {
        RaiseAppError(QStringLiteral("The file is too large for the database: %1, above %2.")
                          .arg(bytesText(bytes), limit.limitText.isEmpty() ? bytesText(limit.bytes)
                                                                           : limit.limitText));
    };
    if (size > limit.bytes)
        tooLarge(size);
    // Unbuffered: the bytes go from the system straight into the array.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        RaiseAppError(QStringLiteral("Cannot open '%1': %2").arg(path, file.errorString()));
    const auto readError = [&] {
        RaiseAppError(QStringLiteral("Cannot read '%1': %2").arg(path, file.errorString()));
    };
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    preferHugePages(bytes);
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.read(bytes.data() + done, size - done);
        if (n < 0)
            readError();
        if (n == 0)
            break;  // the file shrank since it was measured
        done += n;
    }
    bytes.truncate(static_cast<qsizetype>(done));
    // The file grew since it was measured: the rest is read as it comes.
    char probe[1];
    const qint64 more = file.read(probe, sizeof probe);
    if (more < 0)
        readError();
    if (more > 0) {
        bytes.append(probe[0]);
        bytes.append(file.readAll());
        if (file.error() != QFileDevice::NoError)
            readError();
        if (bytes.size() > limit.bytes)
            tooLarge(bytes.size());
    }
    return bytes;
}

void SaveBlobFile(const QString& path, QByteArrayView bytes) {
    try {
        SaveFileAtomically(path, bytes);
    } catch (const AppError& e) {
        RaiseAppError(QStringLiteral("Cannot write '%1': %2").arg(path, e.description()));
    }
}
