// Loading the schema of a SQLite file with 10,000 tables of 21 columns
// (210,000 field nodes) into the browser's tree and the word lists, against
// the raw catalog reads of the same tables and columns through the driver
// alone, in one run. Also times saving and reading that schema's XML file.
#include "BenchApp.h"
#include "BenchRegistry.h"
#include "SchemaTables.h"
#include "db/Connection.h"
#include "schema/ConnectionCatalog.h"
#include "schema/SchemaFile.h"
#include "schema/SchemaLoader.h"
#include "schema/SchemaModel.h"
#include "schema/Vocabularies.h"
#include "schema/ui/SchemaBrowser.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

namespace {

constexpr int kRounds = 3;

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

}  // namespace

DORVEX_BENCH(schema_load) {
    std::optional<QApplication> app;
    if (!ensureWidgetApp(app, "schema_load"))
        return;
    QTemporaryDir dir;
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
    char extra[160];
    std::snprintf(extra, sizeof extra,
                  "load_ms=%.0f raw_ms=%.0f xml_save_ms=%.0f xml_load_ms=%.0f fields=%lld", load,
                  raw, save, read, static_cast<long long>(fields));
    printBench("schema_load", load / raw, 4.0, extra);
}
