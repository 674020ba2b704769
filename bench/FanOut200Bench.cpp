// fanout_200: F9 of a 0.2 s statement on 200 Database windows, connected to
// a private fleet of 4 PostgreSQL servers x 50 databases, with the outcome
// window open. The ratio is the wall time on all 200 over the time on one,
// in alternating pairs (medians); run one after another they would take 200
// times as long. A 1 ms timer on the user-interface thread records the
// longest gap between its ticks while the runs go on (at most 16 ms), and
// again while Cancel All stops 200 runs of a long statement. The peak
// resident memory (VmHWM) is printed.
#include "BenchApp.h"
#include "BenchPostgres.h"
#include "BenchProgress.h"
#include "BenchRegistry.h"
#include "BigTable.h"
#include "PairedRuns.h"
#include "StallWatch.h"
#include "app/Prompter.h"
#include "app/ui/QtPrompter.h"
#include "query/FanOutRun.h"
#include "query/ui/dlgAsync.h"
#include "query/ui/frmFanOut.h"
#include "query/ui/frmRecords.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const char* const kName = "fanout_200";
const char* const kQuery = "SELECT pg_sleep(0.2), 1";
const char* const kLong = "SELECT pg_sleep(30), 1";
constexpr int kConnections = 200;
constexpr double kStallLimitMs = 16;

struct Run {
    double wallSecs = 0;
    double stallMs = 0;
    bool ok = false;
};

// F9 of sql on the first count windows, as the frame does it: the run, its
// outcome window, every run started, to the last one's end.
Run executeOnAll(const std::vector<std::unique_ptr<frmRecords>>& windows, int count,
                 const char* sql) {
    QList<FanOutRun::Target> targets;
    for (int i = 0; i < count; ++i)
        targets.append({windows[size_t(i)]->session(), windows[size_t(i)]->windowTitle()});
    auto* run = new FanOutRun(targets);
    frmFanOut outcome(run, {});
    run->setParent(&outcome);
    outcome.show();
    QApplication::processEvents();
    QEventLoop loop;
    QObject::connect(run, &FanOutRun::finished, &loop, &QEventLoop::quit);
    StallWatch watch;
    QElapsedTimer wall;
    wall.start();
    watch.start();
    run->prepare(QString::fromLatin1(sql));
    run->start();
    if (!run->isFinished())
        loop.exec();
    Run r;
    r.wallSecs = double(wall.nsecsElapsed()) / 1e9;
    r.stallMs = watch.stop();
    r.ok = run->totals().ok == count;
    if (!r.ok)
        for (int i = 0; i < run->count(); ++i)
            if (!run->outcome(i).ok()) {
                failBenchf(kName, "%s: %s", qPrintable(run->caption(i)),
                           qPrintable(run->outcome(i).error));
                break;
            }
    return r;
}

// A long statement on every window, cancelled once all run: how long the
// Cancel All call took, the longest stall until every run ended, and how long
// that took.
bool cancelAll(const std::vector<std::unique_ptr<frmRecords>>& windows, double* callMs,
               double* stallMs, double* endSecs) {
    QList<FanOutRun::Target> targets;
    for (const auto& w : windows)
        targets.append({w->session(), w->windowTitle()});
    auto* run = new FanOutRun(targets);
    frmFanOut outcome(run, {});
    run->setParent(&outcome);
    outcome.show();
    run->prepare(QString::fromLatin1(kLong));
    run->start();
    // Every statement on its server: the runs have been going a while.
    QEventLoop settle;
    QTimer::singleShot(1500, &settle, &QEventLoop::quit);
    settle.exec();
    StallWatch watch;
    watch.start();
    QElapsedTimer timer;
    timer.start();
    outcome.cancelAll();
    *callMs = double(timer.nsecsElapsed()) / 1e6;
    QEventLoop loop;
    QObject::connect(run, &FanOutRun::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    if (!run->isFinished())
        loop.exec();
    *endSecs = double(timer.nsecsElapsed()) / 1e9;
    *stallMs = watch.stop();
    const FanOutRun::Totals t = run->totals();
    if (!run->isFinished() || t.cancelled != kConnections) {
        failBenchf(kName, "Cancel All: %d of %d cancelled", t.cancelled, kConnections);
        return false;
    }
    return true;
}

}  // namespace

DORVEX_BENCH(fanout_200) {
    std::optional<QApplication> app;
    if (!ensureWidgetApp(app, kName))
        return;
    setPrompter(std::make_unique<QtPrompter>());

    PgFleetOptions options;
    options.sqliteFiles = 0;
    std::unique_ptr<PgFleet> fleet;
    if (!benchPgFleet(fleet, options, kName))
        return;
    const std::vector<PgFleetMember> members = fleet->pick(kConnections, 0);
    if (int(members.size()) != kConnections) {
        failBenchf(kName, "the fleet has %d databases", int(members.size()));
        return;
    }
    // Every window through the Database window's own connect.
    std::vector<std::unique_ptr<frmRecords>> windows;
    for (const PgFleetMember& m : members) {
        auto w = std::make_unique<frmRecords>(BenchProgress);
        if (!w->Connect(m.connectionString, QString(), QString(), m.name, false)) {
            failBenchf(kName, "%s did not connect", qPrintable(m.name));
            w.release();  // it has unloaded itself
            return;
        }
        windows.push_back(std::move(w));
    }

    executeOnAll(windows, kConnections, kQuery);  // warm up
    double stallMs = 0;
    bool ok = true;
    const PairedTimes t = pairedMedians(
        5,
        [&] {
            const Run r = executeOnAll(windows, 1, kQuery);
            ok = ok && r.ok;
            return r.wallSecs;
        },
        [&] {
            const Run r = executeOnAll(windows, kConnections, kQuery);
            ok = ok && r.ok;
            stallMs = std::max(stallMs, r.stallMs);
            return r.wallSecs;
        });
    if (!ok) {
        failBench(kName, "a statement failed");
        return;
    }
    double cancelCallMs = 0, cancelStallMs = 0, cancelEndSecs = 0;
    if (!cancelAll(windows, &cancelCallMs, &cancelStallMs, &cancelEndSecs))
        return;
    const long peakKib = procStatusKib("VmHWM:");
    windows.clear();
    UnloadBenchProgress();

    char extra[400];
    std::snprintf(extra, sizeof extra,
                  "wall1_s=%.3f wall200_s=%.3f spread=%.3f max_stall_ms=%.1f stall_limit_ms=%.0f "
                  "cancel_call_ms=%.1f cancel_stall_ms=%.1f cancel_end_s=%.3f peak_mib=%ld",
                  t.baseline, t.measured, t.spread, stallMs, kStallLimitMs, cancelCallMs,
                  cancelStallMs, cancelEndSecs, peakKib / 1024);
    if (stallMs > kStallLimitMs || cancelStallMs > kStallLimitMs)
        failBenchf(kName, "the interface stalled %.1f ms (cancel: %.1f ms), over %.0f ms", stallMs,
                   cancelStallMs, kStallLimitMs);
    printBench(kName, t.ratio, 1.5, extra);
}
