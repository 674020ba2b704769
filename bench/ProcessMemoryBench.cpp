// process_memory: the program's own peak resident memory (VmHWM of the
// process, as the user pays it) after one F5 of SELECT * over the 8-column
// table at 5,000,000 rows, over the result's text size: the bytes the sqlite3
// shell writes for the same query as CSV without a header. Then
// process_memory_requery: F5 again in the same process, its peak over the
// first. The program is worked from outside on a private X server
// (OutsideRun, ProgramQuery): a fresh program opens the database file and
// the statement's SQL file, Ctrl+A selects the statement, F5 runs it. A run
// has ended when the program has rested (no CPU, nothing drawn) for a second.
#include "BenchRegistry.h"
#include "BigTable.h"
#include "ChildRun.h"
#include "OutsideRun.h"
#include "ProgramQuery.h"

#include <QFile>

#include <cstdio>

namespace {

constexpr const char* kName = "process_memory";
constexpr const char* kQuery = "SELECT * FROM big";
constexpr int kRows = 5'000'000;
// A fetch of 5,000,000 rows costs well over this much CPU (clock ticks):
// seen spent, the re-query's F5 was taken.
constexpr long kRunTicks = 30;

// The two peaks in KiB, or false with *why set.
bool peaks(OutsideRun& run, const QString& database, const QString& sql, long* once, long* twice,
           std::string* why) {
    ProgramProcess program;
    std::unique_ptr<ProgramScreen> screen;
    bool ok = run.start(
        program, {QFile::encodeName(database).toStdString(), QFile::encodeName(sql).toStdString()},
        &screen, why);
    std::vector<uint32_t> before;
    double sent = 0, firstPaint = 0;
    ScreenRect grid;
    ok = ok && selectSqlText(run, program, *screen, &before, why) &&
         runToFirstRecords(run, *screen, before, &sent, &firstPaint, &grid, why) &&
         waitProgramSettled(program, *screen, 1000, 300'000, "the first F5", why);
    *once = ok ? program.peakKib() : 0;
    if (ok)
        run.saveScreen(*screen, "first-ended");
    // The SQL window keeps its selection; the focus is back in it.
    ok = ok && runToEnd(run, program, *screen, kRunTicks, 1000, 300'000, why);
    *twice = ok ? program.peakKib() : 0;
    if (ok)
        run.saveScreen(*screen, "second-ended");
    if (!ok && screen)
        run.saveScreen(*screen, "failed");
    if (!run.stop(program) && ok) {
        *why = "a process started by the program could not be ended";
        return false;
    }
    return ok;
}

}  // namespace

DORVEX_BENCH(process_memory) {
    OutsideRun run(kName);
    std::string why;
    if (!run.setUp(&why)) {
        failBench(kName, why.c_str());
        return;
    }
    const QString database = run.folder() + QStringLiteral("/memory.db");
    const QString sql = run.folder() + QStringLiteral("/select.sql");
    if (!makeBigTable(database, kRows) || !writeSqlFile(sql, kQuery)) {
        failBench(kName, "cannot make the table");
        return;
    }
    const long long text =
        programOutputBytes({"sqlite3", "-csv", QFile::encodeName(database).toStdString(), kQuery});
    if (text <= 0) {
        failBench(kName, "the sqlite3 shell cannot write the result (is sqlite3 installed?)");
        return;
    }
    long once = 0, twice = 0;
    if (!peaks(run, database, sql, &once, &twice, &why) || once <= 0 || twice <= 0) {
        failBench(kName, why.empty() ? "the program's peak memory cannot be read" : why.c_str());
        return;
    }
    const double mib = 1 << 20;
    char extra[160];
    std::snprintf(extra, sizeof extra, "peak_mib=%.0f text_mib=%.0f rows=%d", once * 1024.0 / mib,
                  text / mib, kRows);
    printBench(kName, once * 1024.0 / static_cast<double>(text), 1.5, extra);
    std::snprintf(extra, sizeof extra, "once_mib=%.0f twice_mib=%.0f", once * 1024.0 / mib,
                  twice * 1024.0 / mib);
    printBench("process_memory_requery", static_cast<double>(twice) / static_cast<double>(once),
               1.1, extra);
}
