// blob_transfer: saving a 100 MB binary value of the Database window's grid to
// a file and loading it back (the BLOB menu's Save and Load), against a plain
// copy of a file of the same size, in one run. Both move the bytes out and in
// once. The copy compared with reads the file's bytes into memory and writes
// them to a new file flushed to the disk, as the atomic save of the value
// does before it replaces the file; the system's own copy of the file (in
// the kernel, not flushed) is printed beside it.
#include "BenchApp.h"
#include "BenchPrompter.h"
#include "BenchRegistry.h"
#include "query/RecordsetModel.h"
#include "query/db/Recordset.h"
#include "query/ui/dlgAsync.h"
#include "query/ui/frmRecords.h"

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

namespace {

constexpr qint64 kBytes = 100LL * 1024 * 1024;
constexpr int kRounds = 3;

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
        std::fprintf(stderr, "blob_transfer: %s\n", err);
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
        std::fprintf(stderr, "blob_transfer: cannot make the table\n");
        return;
    }
    auto w = std::make_unique<frmRecords>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!w->Connect(QStringLiteral("Provider=SQLite;Data Source=") + db, QString(), QString(),
                    QStringLiteral("blob_transfer"), false)) {
        w.release();
        std::fprintf(stderr, "blob_transfer: cannot connect\n");
        return;
    }
    w->show();
    w->HandleShortcut(Qt::Key_L, Qt::ControlModifier, false);  // editable, for Load
    if (!w->DoQueryTags(QStringLiteral("SELECT id, data FROM blobs"), false, -1)) {
        std::fprintf(stderr, "blob_transfer: the query failed\n");
        return;
    }
    w->DataGrid->setCurrentIndex(w->model()->index(0, 1));
    QApplication::processEvents();
    prompts->path = file;

    double transfer = 1e300, plain = 1e300, kernelCopy = 1e300;
    for (int r = 0; r < kRounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        w->mnuBLOBSave->trigger();
        w->mnuBLOBLoad->trigger();
        QApplication::processEvents();
        transfer = std::min(transfer, timer.nsecsElapsed() / 1e6);
        if (QFileInfo(file).size() != kBytes || w->model()->pendingRow() != 0)
            std::fprintf(stderr, "blob_transfer: the value did not go out and back\n");
        w->cmdReject_Click();

        QFile::remove(copy);
        timer.start();
        QFile::copy(file, copy);
        kernelCopy = std::min(kernelCopy, timer.nsecsElapsed() / 1e6);
        QFile::remove(copy);
        timer.start();
        {
            QFile in(file), out(copy);
            if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly)) {
                out.write(in.readAll());
                out.flush();
                ::fsync(out.handle());
            }
        }
        plain = std::min(plain, timer.nsecsElapsed() / 1e6);
    }
    w->close();
    w.reset();
    dlgAsync::unloadInstance();
    char extra[160];
    std::snprintf(extra, sizeof extra, "save_load_ms=%.1f copy_ms=%.1f kernel_copy_ms=%.1f",
                  transfer, plain, kernelCopy);
    printBench("blob_transfer", transfer / plain, 3.00, extra);
}
