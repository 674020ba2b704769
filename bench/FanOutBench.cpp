// fanout: one statement of about 200 ms run at once on 1, 10 and 50
// connections to a private PostgreSQL server (unless DORVEX_BENCH_PG gives a
// connection string); the ratio is the 50-connection wall time over the
// 1-connection one (run one after another it would be about 50). While the
// 50 run, a timer measures the longest stall of the event loop.
#include "BenchApp.h"
#include "BenchPostgres.h"
#include "BenchRegistry.h"
#include "BigTable.h"
#include "StallWatch.h"
#include "app/AppError.h"
#include "app/AwaitedOperation.h"
#include "app/ProgressRunner.h"
#include "db/Connection.h"
#include "query/FanOutRun.h"
#include "query/QuerySession.h"

#include "BenchProgress.h"
#include "app/Prompter.h"
#include "app/ui/QtPrompter.h"
#include "query/ui/dlgAsync.h"
#include "query/ui/frmFanOut.h"
#include "query/ui/frmRecords.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The sleep stands in the FROM list, so that it runs once per statement.
const char* const kQuery = "SELECT g FROM generate_series(1, 1000) g, (SELECT pg_sleep(0.2)) s";

// Waits for the connects; the fan-out itself never asks the runner.
class BenchRunner : public ProgressRunner {
public:
    void InitProcess(const QString&) override {}
    bool Yield() override { return true; }
    void Unload() override {}
    void Await(AwaitedOperation& operation) override {
        QEventLoop wait;
        QObject::connect(&operation, &AwaitedOperation::ended, &wait, &QEventLoop::quit);
        if (!operation.done())
            wait.exec();
    }
};

struct Measured {
    double wallSecs = 0;
    double sumSecs = 0;
    double maxStallMs = 0;
    bool ok = false;
};

Measured runOn(const std::vector<std::unique_ptr<QuerySession>>& sessions, size_t n) {
    QList<FanOutRun::Target> targets;
    for (size_t i = 0; i < n; ++i)
        targets.append({sessions[i].get(), QStringLiteral("pg%1").arg(i + 1)});
    FanOutRun run(targets);
    Measured m;
    QEventLoop loop;
    QObject::connect(&run, &FanOutRun::finished, &loop, &QEventLoop::quit);
    StallWatch watch;
    QElapsedTimer wall;
    wall.start();
    run.prepare(QString::fromLatin1(kQuery));
    watch.start();
    run.start();
    if (!run.isFinished())
        loop.exec();
    m.maxStallMs = watch.stop();
    m.wallSecs = double(wall.nsecsElapsed()) / 1e9;
    const FanOutRun::Totals t = run.totals();
    m.sumSecs = double(t.sumMs) / 1000.0;
    m.ok = t.ok == int(n);
    if (!m.ok)
        for (int i = 0; i < run.count(); ++i)
            if (!run.outcome(i).ok()) {
                failBenchf("fanout", "%s: %s", qPrintable(run.caption(i)),
                           qPrintable(run.outcome(i).error));
                break;
            }
    return m;
}

// Measures how late typed keys reach an editor: each key is posted, and its
// delay is the time until the editor receives it.
class TypingProbe : public QObject {
public:
    explicit TypingProbe(QPlainTextEdit* editor) : mEditor(editor) {
        editor->installEventFilter(this);
    }
    void type() {
        mPosted.restart();
        mWaiting = true;
        QCoreApplication::postEvent(mEditor, new QKeyEvent(QEvent::KeyPress, Qt::Key_A,
                                                           Qt::NoModifier, QStringLiteral("a")));
    }
    bool waiting() const { return mWaiting; }
    double maxDelayMs = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == mEditor && event->type() == QEvent::KeyPress && mWaiting) {
            maxDelayMs = std::max(maxDelayMs, double(mPosted.nsecsElapsed()) / 1e6);
            mWaiting = false;
        }
        return false;
    }

private:
    QPlainTextEdit* mEditor;
    QElapsedTimer mPosted;
    bool mWaiting = false;
};

// The same statement on 50 Database windows at once, with the outcome window
// open, while the user types into an editor: the wall time, the longest
// stall of the event loop and the longest delay of a typed key.
bool runOnWindows(const QString& cnStr, int count, double* wallSecs, double* stallMs,
                  double* keyMs) {
    std::vector<std::unique_ptr<frmRecords>> windows;
    QList<FanOutRun::Target> targets;
    for (int i = 0; i < count; ++i) {
        auto w = std::make_unique<frmRecords>(BenchProgress);
        if (!w->Connect(cnStr, QString(), QString(), QStringLiteral("pg%1").arg(i + 1), false)) {
            failBenchf("fanout", "window %d did not connect", i + 1);
            w.release();  // it has unloaded itself
            return false;
        }
        targets.append({w->session(), w->windowTitle()});
        windows.push_back(std::move(w));
    }
    QPlainTextEdit editor;
    editor.show();
    TypingProbe probe(&editor);
    auto* run = new FanOutRun(targets);
    frmFanOut outcome(run, {});
    run->setParent(&outcome);
    outcome.show();
    QApplication::processEvents();

    QEventLoop loop;
    QObject::connect(run, &FanOutRun::finished, &loop, &QEventLoop::quit);
    int ticks = 0;
    StallWatch watch([&] {
        if (++ticks % 10 == 0 && !probe.waiting())
            probe.type();
    });
    QElapsedTimer wall;
    wall.start();
    run->prepare(QString::fromLatin1(kQuery));
    watch.start();
    run->start();
    if (!run->isFinished())
        loop.exec();
    *wallSecs = double(wall.nsecsElapsed()) / 1e9;
    *stallMs = watch.stop();
    *keyMs = probe.maxDelayMs;
    const bool ok = run->totals().ok == count;
    windows.clear();
    UnloadBenchProgress();
    return ok;
}

}  // namespace

DORVEX_BENCH(fanout) {
    std::optional<QApplication> app;
    if (!ensureWidgetApp(app, "fanout"))
        return;
    setPrompter(std::make_unique<QtPrompter>());

    std::unique_ptr<PgServer> server;
    const QString cnStr = benchPgConnectionString(server, "fanout");
    if (cnStr.isEmpty())
        return;
    BenchRunner runner;
    std::vector<std::unique_ptr<QuerySession>> sessions;
    try {
        for (int i = 0; i < 50; ++i) {
            auto s =
                std::make_unique<QuerySession>([&runner]() -> ProgressRunner& { return runner; });
            s->connection()->setConnectionString(cnStr);
            s->OpenConnection();
            sessions.push_back(std::move(s));
        }
    } catch (const AppError& e) {
        failBenchf("fanout", "connect: %s", qPrintable(e.description()));
        return;
    }
    runOn(sessions, 1);  // warm up
    Measured best[3];
    const size_t counts[3] = {1, 10, 50};
    for (int k = 0; k < 3; ++k) {
        best[k].wallSecs = 1e9;
        for (int round = 0; round < 3; ++round) {
            const Measured m = runOn(sessions, counts[k]);
            if (!m.ok) {
                failBench("fanout", "a statement failed on the sessions");
                return;
            }
            if (m.wallSecs < best[k].wallSecs)
                best[k] = m;
            best[k].maxStallMs = std::max(best[k].maxStallMs, m.maxStallMs);
        }
    }
    const long sessionsKib = peakRssKib();
    sessions.clear();
    double windowsSecs = 0, windowsStallMs = 0, keyMs = 0;
    if (!runOnWindows(cnStr, 50, &windowsSecs, &windowsStallMs, &keyMs)) {
        failBench("fanout", "the statement failed on the windows");
        return;
    }
    char extra[400];
    std::snprintf(extra, sizeof extra,
                  "wall1_s=%.3f wall10_s=%.3f wall50_s=%.3f sum50_s=%.3f max_stall_ms=%.1f "
                  "peak_mib=%ld windows50_s=%.3f windows_stall_ms=%.1f key_delay_ms=%.1f",
                  best[0].wallSecs, best[1].wallSecs, best[2].wallSecs, best[2].sumSecs,
                  best[2].maxStallMs, sessionsKib / 1024, windowsSecs, windowsStallMs, keyMs);
    printBench("fanout", best[2].wallSecs / best[0].wallSecs, 2.0, extra);
}
