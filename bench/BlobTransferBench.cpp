// blob_transfer: saving a 100 MB binary value of the Database window's grid to
// a file and loading it back (the BLOB menu's Save and Load), against a plain
// copy of a file of the same size (as cp copies it: in the kernel, onto the
// file that is there, not flushed), in alternating pairs. The save writes the
// value straight from the records and flushes it to the disk before it
// replaces the file, which is what makes it atomic and durable; a copy
// flushed the same way, and that flush alone, are printed beside it to show
// what the flush costs. (QFile::copy is no plain copy: it flushes its
// temporary file with fdatasync before it links it in place.) The copy's
// writes reach the disk between pairs, untimed, so that they do not land in
// the flush of a save that follows.
#include "BenchApp.h"
#include "BenchProgress.h"
#include "BenchPrompter.h"
#include "BenchRegistry.h"
#include "PairedRuns.h"
#include "db/Recordset.h"
#include "query/ui/dlgAsync.h"
#include "query/ui/frmRecords.h"
#include "records/RecordsetModel.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr qint64 kBytes = 100LL * 1024 * 1024;
constexpr int kPairs = 5;

bool makeTable(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    const QByteArray sql = QByteArray(
                               "CREATE TABLE blobs (id INTEGER PRIMARY KEY, data BLOB);"
                               "INSERT INTO blobs VALUES (1, randomblob(") +
                           QByteArray::number(kBytes) + "));";
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err);
    if (err)
        failBenchf("blob_transfer", "%s", err);
    sqlite3_free(err);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

}  // namespace

DORVEX_BENCH(blob_transfer) {
    std::optional<QApplication> app;
    if (!ensureWidgetApp(app, "blob_transfer"))
        return;
    auto owned = std::make_unique<BenchPrompter>();
    BenchPrompter* prompts = owned.get();
    setPrompter(std::move(owned));
    QTemporaryDir dir;
    const QString db = dir.path() + QStringLiteral("/blobs.db");
    const QString file = dir.path() + QStringLiteral("/value.bin");
    const QString copy = dir.path() + QStringLiteral("/copy.bin");
    if (!makeTable(db)) {
        failBench("blob_transfer", "cannot make the table");
        return;
    }
    auto w = std::make_unique<frmRecords>(BenchProgress);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!w->Connect(QStringLiteral("Provider=SQLite;Data Source=") + db, QString(), QString(),
                    QStringLiteral("blob_transfer"), false)) {
        w.release();
        failBench("blob_transfer", "cannot connect");
        return;
    }
    w->show();
    w->HandleShortcut(Qt::Key_L, Qt::ControlModifier, false);  // editable, for Load
    if (!w->DoQueryTags(QStringLiteral("SELECT id, data FROM blobs"), false, -1)) {
        failBench("blob_transfer", "the query failed");
        return;
    }
    w->findChild<QTableView*>(QStringLiteral("DataGrid"))->setCurrentIndex(w->model()->index(0, 1));
    QApplication::processEvents();
    prompts->path = file;

    QAction* save = w->findChild<QAction*>(QStringLiteral("mnuBLOBSave"));
    QAction* load = w->findChild<QAction*>(QStringLiteral("mnuBLOBLoad"));
    const auto msSince = [](const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; };
    std::vector<double> saves, loads;
    const auto transfer = [&] {
        QElapsedTimer timer;
        timer.start();
        save->trigger();
        const double saved = msSince(timer);
        load->trigger();
        QApplication::processEvents();
        const double total = msSince(timer);
        saves.push_back(saved);
        loads.push_back(total - saved);
        if (QFileInfo(file).size() != kBytes || w->model()->pendingRow() != 0)
            failBench("blob_transfer", "the value did not go out and back");
        w->cmdReject_Click();
        return total;
    };
    // The plain copy: as cp copies a file onto one that exists, in the
    // kernel (copy_file_range), and without flushing it.
    const auto plainCopy = [&] {
        QElapsedTimer timer;
        timer.start();
        const int in = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        const int out = ::open(QFile::encodeName(copy).constData(),
                               O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        qint64 copied = 0;
        if (in >= 0 && out >= 0) {
            ssize_t n = 0;
            while ((n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0)) > 0)
                copied += n;
        }
        if (in >= 0)
            ::close(in);
        if (out >= 0)
            ::close(out);
        if (copied != kBytes)
            failBench("blob_transfer", "the plain copy failed");
        const double ms = msSince(timer);
        // Closing a file that was cut short and written again makes ext4
        // start writing it to the disk; the next save's flush would wait
        // for that too. The copy's writes are finished here, untimed, so
        // that neither side of a pair pays for the other's.
        const int written = ::open(QFile::encodeName(copy).constData(), O_RDONLY | O_CLOEXEC);
        if (written >= 0) {
            ::fsync(written);
            ::close(written);
        }
        return ms;
    };
    // The file the copies read and both targets, so each replaces a file of
    // the same size; and warm caches.
    transfer();
    plainCopy();
    saves.clear();
    loads.clear();
    const PairedTimes t = pairedMedians(kPairs, plainCopy, transfer);

    // What the flush to the disk costs: a copy that reads the file into
    // memory and writes it flushed, as the save does, and its flush alone.
    std::vector<double> flushedCopies, flushes;
    for (int i = 0; i < kPairs; ++i) {
        QElapsedTimer timer;
        timer.start();
        QFile in(file), out(copy);
        if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly)) {
            out.write(in.readAll());
            out.flush();
            QElapsedTimer flush;
            flush.start();
            ::fsync(out.handle());
            flushes.push_back(msSince(flush));
        }
        out.close();
        flushedCopies.push_back(msSince(timer));
    }
    w->close();
    w.reset();
    UnloadBenchProgress();
    char extra[256];
    std::snprintf(extra, sizeof extra,
                  "save_load_ms=%.1f copy_ms=%.1f save_ms=%.1f load_ms=%.1f "
                  "flushed_copy_ms=%.1f flush_ms=%.1f",
                  t.measured, t.baseline, medianOf(saves), medianOf(loads), medianOf(flushedCopies),
                  medianOf(flushes));
    printBench("blob_transfer", t.ratio, 3.00, extra);
}
