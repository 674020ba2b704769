// usable_while_fetching: F5 in the program itself, watched from outside on a
// private X server (OutsideRun), until the Database window's records grid
// first shows records and until it answers a scroll, for SELECT * of the
// 8-column table at 100,000 and at 5,000,000 rows. A fresh program opens the
// database file and the statement's SQL file named on its command line; the
// SQL window's text is selected (Ctrl+A) and F5 is sent through the X server.
//
// First paint: the first screen after F5 on which a tall band of the frame
// has changed from the one before F5 (the records); that band is the grid.
// Usable: the wheel is turned over the grid, a notch at a time, until the
// grid's pixel rows are seen moved (the rows shown changed by a scroll, not
// by a repaint or a change of column widths). The wheel goes to the widget
// under the pointer, as a user's does, whichever widget has the keyboard
// focus; while a modal dialog is up, or the program does not read its
// input, the notch is lost or waits, as the user's would. No notch is sent
// while another window of the program covers part of the grid.
//
// The ratio is usable time at 5,000,000 over usable time at 100,000, as a
// median of alternating pairs, each run a program of its own.
#include "BenchRegistry.h"
#include "BigTable.h"
#include "GridRegion.h"
#include "OutsideRun.h"
#include "PairedRuns.h"
#include "ProgramQuery.h"

#include <QFile>

#include <cstdio>
#include <optional>

namespace {

constexpr const char* kName = "usable_while_fetching";
constexpr const char* kQuery = "SELECT * FROM big";
// How often the wheel turns while the grid is watched.
constexpr int kNotchMs = 20;

struct FetchTimes {
    double firstPaintMs = 0;
    double usableMs = 0;
};

class Measure {
public:
    explicit Measure(OutsideRun& run) : mRun(run) {}

    // One run of the program on database; nothing (with why() set) when a
    // step did not happen in time.
    std::optional<FetchTimes> once(const QString& database, const QString& sqlFile) {
        ProgramProcess program;
        std::unique_ptr<ProgramScreen> screen;
        std::optional<FetchTimes> times;
        if (mRun.start(program,
                       {QFile::encodeName(database).toStdString(),
                        QFile::encodeName(sqlFile).toStdString()},
                       &screen, &mWhy))
            times = run(program, *screen);
        if (!times && screen)
            mRun.saveScreen(*screen, "failed");
        if (!mRun.stop(program) && mWhy.empty()) {
            mWhy = "a process started by the program could not be ended";
            return std::nullopt;
        }
        return times;
    }

    const std::string& why() const { return mWhy; }

private:
    std::optional<FetchTimes> run(ProgramProcess& program, ProgramScreen& screen) {
        std::vector<uint32_t> before;
        if (!selectSqlText(mRun, program, screen, &before, &mWhy))
            return std::nullopt;
        X11Input& input = mRun.input();
        FetchTimes times;
        double sent = 0;
        ScreenRect grid;
        if (!runToFirstRecords(mRun, screen, before, &sent, &times.firstPaintMs, &grid, &mWhy))
            return std::nullopt;
        mRun.saveScreen(screen, "first-paint");
        // The wheel over the grid's upper left part, below its header, a
        // notch every few milliseconds (the keys would need the keyboard
        // focus in the grid, which the program gives to the SQL window, and
        // a click to take it would change the grid itself). Each screen drawn in the grid is
        // compared with the one before it: the first that shows the rows
        // moved is the answer. Notches sent while the program reads no input
        // are lost or wait, as a user's would.
        const int px = grid.x + grid.width / 4, py = grid.y + grid.height / 3;
        std::vector<uint32_t> shown;
        // The drawing over the grid read since shown was taken.
        std::vector<ProgramScreen::Damage> drawn;
        double notchAt = 0;
        for (;;) {
            if (benchNowMs() - sent > 180'000)
                return fail("the grid did not scroll within 180 s of F5");
            if (screen.covered(grid)) {
                // A window of the program over the grid (a dialog): the
                // grid is compared again from when it has gone.
                shown.clear();
                drawn.clear();
                screen.read(10);
                continue;
            }
            if (shown.empty()) {
                input.moveTo(px, py);
                screen.read(20);
                shown = screen.grab(grid);
            }
            if (benchNowMs() - notchAt >= kNotchMs) {
                input.wheel(true);
                notchAt = benchNowMs();
            }
            const size_t had = drawn.size();
            for (const ProgramScreen::Damage& d : screen.read(kNotchMs)) {
                if (d.area.intersects(grid))
                    drawn.push_back(d);
            }
            if (drawn.size() == had || screen.covered(grid))
                continue;
            std::vector<uint32_t> now = screen.grab(grid);
            if (rowsScrolled(shown, now, grid.width)) {
                times.usableMs = firstOver(drawn, grid) - sent;
                mRun.saveScreen(screen, "scrolled");
                return times;
            }
            shown = std::move(now);
            drawn.clear();
        }
    }

    std::optional<FetchTimes> fail(const char* why) {
        mWhy = why;
        return std::nullopt;
    }

    OutsideRun& mRun;
    std::string mWhy;
};

}  // namespace

DORVEX_BENCH(usable_while_fetching) {
    OutsideRun run(kName);
    std::string why;
    if (!run.setUp(&why)) {
        failBench(kName, why.c_str());
        return;
    }
    const QString small = run.folder() + QStringLiteral("/small.db");
    const QString large = run.folder() + QStringLiteral("/large.db");
    const QString sql = run.folder() + QStringLiteral("/select.sql");
    if (!makeBigTable(small, 100'000) || !makeBigTable(large, 5'000'000) ||
        !writeSqlFile(sql, kQuery)) {
        failBench(kName, "cannot make the tables");
        return;
    }
    Measure measure(run);
    bool failed = false;
    std::vector<double> smallPaint, largePaint;
    const auto timed = [&](const QString& database, std::vector<double>& paints) {
        if (failed)
            return 0.0;
        const std::optional<FetchTimes> t = measure.once(database, sql);
        failed = !t;
        if (!t)
            return 0.0;
        paints.push_back(t->firstPaintMs);
        return t->usableMs;
    };
    // Each pair starts two programs and fetches 5,100,000 rows in all.
    constexpr int kPairs = 7;
    const PairedTimes t = pairedMedians(
        kPairs, [&] { return timed(small, smallPaint); }, [&] { return timed(large, largePaint); });
    if (failed) {
        failBench(kName, measure.why().c_str());
        return;
    }
    char extra[200];
    std::snprintf(extra, sizeof extra,
                  "usable_100k_ms=%.1f usable_5m_ms=%.1f first_paint_100k_ms=%.1f "
                  "first_paint_5m_ms=%.1f",
                  t.baseline, t.measured, medianOf(smallPaint), medianOf(largePaint));
    printBench(kName, t.ratio, 1.5, extra);
}
