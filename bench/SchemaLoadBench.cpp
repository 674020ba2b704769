// Loading the schema of a SQLite file with 10,000 tables of 21 columns
// (210,000 field nodes) into the browser's tree and the word lists, against
// the raw catalog reads of the same tables and columns through the driver
// alone (the table list and the column list as recordsets on an open
// connection), in one run. Also times saving and reading that schema's XML
// file.
//
// The ratio is what Load Schema adds to the user's wait: a Database window's
// Connect with Load Schema (its progress dialog, the schema file written)
// until a shown browser has painted the loaded tree, less the same Connect
// without Load Schema until the browser has painted the window's node, over
// the raw reads; medians of alternating rounds. The whole connect's time over
// the raw reads is printed too (whole_ratio): it also holds the opening of
// the connection, where SQLite reads the schema of its 10,000 tables.
// load_ms is the loader alone into a shown tree, without a progress dialog.
#include "BenchApp.h"
#include "BenchProgress.h"
#include "BenchPrompter.h"
#include "BenchRegistry.h"
#include "PairedRuns.h"
#include "SchemaTables.h"
#include "app/AppGlobals.h"
#include "app/AppPaths.h"
#include "app/Prompter.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "query/ui/frmRecords.h"
#include "schema/ConnectionCatalog.h"
#include "schema/SchemaFile.h"
#include "schema/SchemaFileWrites.h"
#include "schema/SchemaLoader.h"
#include "schema/SchemaModel.h"
#include "schema/Vocabularies.h"
#include "schema/ui/SchemaBrowser.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr int kRounds = 3;
constexpr int kConnectRounds = 5;

double nowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double treeLoad(db::Connection& cn, SchemaModel& model, SchemaBrowser& view, qint64* fields) {
    const QString key = QStringLiteral("d1");
    model.removeDatabaseNode(key);
    model.addDatabaseNode(key, QStringLiteral("bench"));
    const double start = nowMs();
    ConnectionCatalog catalog(cn);
    qint64 steps = 0;
    SchemaProgress progress;
    progress.advance = [&steps](qint64 n) {
        steps += n;
        return true;
    };
    const SchemaLoadOutcome outcome = LoadSchema(model, key, catalog, progress);
    view.expand(model.databaseIndex(key));
    QApplication::processEvents();
    const double ms = nowMs() - start;
    if (!outcome.complete())
        failBenchf("schema_load", "%s", qPrintable(outcome.message));
    *fields = vocabularies().fields().find(key)->size();
    return ms;
}

// Notes the end of the browser's first paint once it shows what a connect
// brings: a database node, expanded over its tables when they were loaded.
class TreePaint : public QObject {
public:
    explicit TreePaint(SchemaBrowser& view) : mView(view) {
        view.viewport()->installEventFilter(this);
    }
    void arm(bool tables) {
        mTables = tables;
        mPaintedMs = -1;
        mArmed = true;
    }
    double paintedMs() const { return mPaintedMs; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (mArmed && event->type() == QEvent::Paint && showsTheConnect()) {
            mArmed = false;
            // Queued: it runs once this paint and its flush are done.
            QMetaObject::invokeMethod(
                this, [this] { mPaintedMs = nowMs(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool showsTheConnect() const {
        const SchemaModel& m = *mView.schema();
        if (m.rowCount() == 0)
            return false;
        const QModelIndex db = m.index(m.rowCount() - 1, 0);
        return !mTables || (m.rowCount(db) > 0 && mView.isExpanded(db));
    }

    SchemaBrowser& mView;
    bool mTables = false;
    bool mArmed = false;
    double mPaintedMs = -1;
};

// A Database window's Connect, with or without Load Schema, until the
// browser painted what it brings; fields counts the loaded fields. The
// window is closed again (its node goes) after the time is taken.
double connectToPaint(const QString& cnStr, bool loadSchema, TreePaint& paint, qint64* fields) {
    // Without Load Schema the schema file would be read: there is none.
    FinishSchemaFileWrites();
    QFile::remove(globals().paths.schemaFolder() + QLatin1Char('/') + SchemaFileName(cnStr));
    paint.arm(loadSchema);
    const double start = nowMs();
    auto* w = new frmRecords(BenchProgress);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!w->Connect(cnStr, QString(), QString(), QStringLiteral("bench"), loadSchema)) {
        failBench("schema_load", "cannot connect");
        return 0;
    }
    while (paint.paintedMs() < 0 && nowMs() - start < 60000)
        QApplication::processEvents();
    const double ms = paint.paintedMs() - start;
    if (paint.paintedMs() < 0)
        failBench("schema_load", "the browser did not paint the connect");
    *fields = 0;
    for (const QString& key : vocabularies().fields().keys())
        *fields += vocabularies().fields().find(key)->size();
    w->close();
    delete w;
    QApplication::processEvents();
    return ms;
}

}  // namespace

DORVEX_BENCH(schema_load) {
    std::optional<QApplication> app;
    if (!ensureWidgetApp(app, "schema_load"))
        return;
    QTemporaryDir dir;
    // The schema files go to the temporary folder.
    setAppPaths(AppPaths::portable(dir.path()));
    setPrompter(std::make_unique<BenchPrompter>());
    const QString path = dir.path() + QStringLiteral("/schema.db");
    if (!makeSchemaTables(path)) {
        failBench("schema_load", "cannot make the tables");
        return;
    }
    db::Connection cn;
    cn.setConnectionString(QStringLiteral("Provider=SQLite;Mode=Read;Data Source=") + path);
    cn.open();

    SchemaModel model;
    SchemaBrowser view(nullptr, &model);
    view.resize(300, 800);
    view.show();

    double raw = 1e300, load = 1e300;
    qint64 rows = 0, fields = 0;
    rawCatalogReads(cn, &rows);  // warm the page cache
    for (int r = 0; r < kRounds; ++r) {
        raw = std::min(raw, rawCatalogReads(cn, &rows));
        load = std::min(load, treeLoad(cn, model, view, &fields));
    }
    if (fields != qint64(kSchemaTables) * kSchemaColumns)
        failBenchf("schema_load", "%lld fields loaded", static_cast<long long>(fields));

    const QString xml = dir.path() + QStringLiteral("/schema.schema.xml");
    double save = 1e300, read = 1e300;
    for (int r = 0; r < kRounds; ++r) {
        double start = nowMs();
        SaveSchemaXml(xml, *model.findDatabase(QStringLiteral("d1")),
                      SchemaFileIdentity(cn.connectionString()));
        save = std::min(save, nowMs() - start);
        model.addDatabaseNode(QStringLiteral("d2"), QStringLiteral("from file"));
        start = nowMs();
        LoadSchemaXml(model, QStringLiteral("d2"), xml, {});
        read = std::min(read, nowMs() - start);
        model.removeDatabaseNode(QStringLiteral("d2"));
    }
    model.removeDatabaseNode(QStringLiteral("d1"));
    view.hide();

    // The user's wait, with the program-wide tree in a shown browser.
    SchemaBrowser browser;
    browser.resize(300, 800);
    browser.show();
    QApplication::processEvents();
    TreePaint paint(browser);
    const QString cnStr = QStringLiteral("Provider=SQLite;Mode=Read;Data Source=") + path;
    std::vector<double> raws, loaded, bare;
    qint64 loadedFields = 0, bareFields = 0;
    for (int r = 0; r < kConnectRounds; ++r) {
        // Alternating orders, so that a change of the machine's load falls on all three.
        const std::function<void()> steps[3] = {
            [&] { raws.push_back(rawCatalogReads(cn, &rows)); },
            [&] { loaded.push_back(connectToPaint(cnStr, true, paint, &loadedFields)); },
            [&] { bare.push_back(connectToPaint(cnStr, false, paint, &bareFields)); }};
        for (int k = 0; k < 3; ++k)
            steps[r % 2 ? 2 - k : k]();
    }
    FinishSchemaFileWrites();
    UnloadBenchProgress();
    if (loadedFields != qint64(kSchemaTables) * kSchemaColumns || bareFields != 0)
        failBenchf("schema_load", "%lld fields after a connect with Load Schema, %lld without",
                   static_cast<long long>(loadedFields), static_cast<long long>(bareFields));
    const double rawMs = medianOf(raws), loadedMs = medianOf(loaded), bareMs = medianOf(bare);

    char extra[256];
    std::snprintf(extra, sizeof extra,
                  "connect_load_schema_ms=%.0f connect_ms=%.0f raw_ms=%.0f whole_ratio=%.2f "
                  "load_ms=%.0f xml_save_ms=%.0f xml_load_ms=%.0f fields=%lld",
                  loadedMs, bareMs, rawMs, loadedMs / rawMs, load, save, read,
                  static_cast<long long>(fields));
    printBench("schema_load", (loadedMs - bareMs) / rawMs, 1.5, extra);
}
