// schema_load_tree: Connect with Load Schema in the program itself, to the
// painted schema tree, over the raw catalog reads of the same database
// (SchemaTables, as schema_load reads them) on a database opened for them,
// the opening counted, timed in the same run, in alternating pairs (the reads
// alone on a connection already open are printed too). The database is
// 10,000 tables of 21 columns in a SQLite file. The program is watched from
// outside on a private X server (OutsideRun): a fresh program is started on
// the file (named on the command line, a database file opens as a connection
// with Load Schema), and is timed from its frame's first paint, after which
// it connects, to the last drawing it does before it rests (no CPU, nothing
// drawn for a second): the tree.
#include "BenchApp.h"
#include "BenchRegistry.h"
#include "BigTable.h"
#include "OutsideRun.h"
#include "PairedRuns.h"
#include "SchemaTables.h"
#include "db/Connection.h"

#include <QFile>

#include <algorithm>

#include <cstdio>
#include <optional>

namespace {

constexpr const char* kName = "schema_load_tree";

// Milliseconds from the frame's first paint to the tree, or nothing with
// *why set.
std::optional<double> connectToTree(OutsideRun& run, const QString& database, std::string* why) {
    ProgramProcess program;
    std::unique_ptr<ProgramScreen> screen;
    std::optional<double> ms;
    double painted = 0;
    if (run.start(program, {QFile::encodeName(database).toStdString()}, &screen, why, &painted)) {
        double lastDrawn = 0;
        if (waitProgramSettled(program, *screen, 1000, 120'000, "connecting with Load Schema", why,
                               &lastDrawn)) {
            if (lastDrawn == 0)
                *why = "the program drew nothing after its first paint";
            else
                ms = lastDrawn - painted;
        }
        if (!ms)
            run.saveScreen(*screen, "failed");
        else
            run.saveScreen(*screen, "tree");
    }
    if (!run.stop(program) && ms) {
        *why = "a process started by the program could not be ended";
        return std::nullopt;
    }
    return ms;
}

}  // namespace

DORVEX_BENCH(schema_load_tree) {
    std::optional<QCoreApplication> app;
    ensureCoreApp(app);
    OutsideRun run(kName);
    std::string why;
    if (!run.setUp(&why)) {
        failBench(kName, why.c_str());
        return;
    }
    const QString database = run.folder() + QStringLiteral("/schema.db");
    if (!makeSchemaTables(database)) {
        failBench(kName, "cannot make the tables");
        return;
    }
    // The baseline opens the database as the program does and reads its
    // catalog: the program's connect opens it too, and SQLite parses the
    // 10,000 tables' schema at the first statement either way.
    const QString cnStr = QStringLiteral("Provider=SQLite;Mode=Read;Data Source=") + database;
    qint64 rows = 0;
    if (openAndReadCatalog(cnStr, &rows) < 0) {  // and warms the page cache
        failBench(kName, "cannot open the database");
        return;
    }
    double warmRaw = 1e300;
    bool failed = false;
    constexpr int kPairs = 5;
    const PairedTimes t = pairedMedians(
        kPairs,
        [&] {
            const double ms = openAndReadCatalog(cnStr, &rows);
            db::Connection open;
            open.setConnectionString(cnStr);
            open.open();
            warmRaw = std::min(warmRaw, rawCatalogReads(open, &rows));
            return ms;
        },
        [&] {
            if (failed)
                return 0.0;
            const std::optional<double> ms = connectToTree(run, database, &why);
            failed = !ms;
            return ms.value_or(0);
        });
    if (failed) {
        failBench(kName, why.c_str());
        return;
    }
    char extra[160];
    std::snprintf(extra, sizeof extra, "tree_ms=%.0f raw_ms=%.0f raw_warm_ms=%.0f rows=%lld",
                  t.measured, t.baseline, warmRaw, static_cast<long long>(rows));
    printBench(kName, t.ratio, 1.5, extra);
}
