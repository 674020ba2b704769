/*
 * Drives a query through keystrokes and judges its progress by screen images, damage reports and
 * CPU time. selectSqlText comes first: it gives the frame the focus, selects the statement and
 * returns the image that runToFirstRecords later compares against. runToEnd needs no image and can
 * repeat the query while the selection stands. Times are benchNowMs values in milliseconds.
 */
#include "ProgramQuery.h"

#include "BigTable.h"
#include "GridRegion.h"

#include <QFile>

#include <cstring>

// With drawings at 10 ms elsewhere and at 14 and 20 ms over area, the result is 14. An empty list
// gives the present time.
double firstOver(const std::vector<ProgramScreen::Damage>& drawn, const ScreenRect& area) {
    for (const ProgramScreen::Damage& d : drawn) {
        if (d.area.intersects(area))
            return d.atMs;
    }
    return drawn.empty() ? benchNowMs() : drawn.back().atMs;
}

bool writeSqlFile(const QString& path, const char* sql) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(sql) == qint64(std::strlen(sql));
}

bool selectSqlText(OutsideRun& run, ProgramProcess& program, ProgramScreen& screen,
                   std::vector<uint32_t>* shown, std::string* why) {
    // The files must be open and drawn before the image is taken, or late drawing would pass for
    // the effect of Ctrl+A.
    if (!waitProgramSettled(program, screen, 500, 60'000, "opening the files", why))
        return false;
    const ScreenRect frame = screen.frameRect();
    X11Input& input = run.input();
    // The pointer rests outside the frame (it would light up what it is over).
    input.moveTo(frame.x + frame.width + 1 < screen.width() ? frame.x + frame.width + 1 : 0,
                 frame.y + frame.height + 1 < screen.height() ? frame.y + frame.height + 1 : 0);
    input.focus(screen.frameWindow());
    // The image is taken after the focus change, so that a change of the frame's look on focus is
    // not mistaken for a selection.
    const std::vector<uint32_t> opened = screen.grab(frame);
    if (!input.key("ctrl+a")) {
        *why = "the keyboard has no Ctrl+A";
        return false;
    }
    if (!waitProgramSettled(program, screen, 300, 10'000, "Ctrl+A", why))
        return false;
    *shown = screen.grab(frame);
    if (*shown == opened) {
        *why = "Ctrl+A selected nothing in the SQL window";
        return false;
    }
    return true;
}

bool runToFirstRecords(OutsideRun& run, ProgramScreen& screen, const std::vector<uint32_t>& before,
                       double* sentMs, double* firstPaintMs, ScreenRect* grid, std::string* why) {
    const ScreenRect frame = screen.frameRect();
    *sentMs = benchNowMs();
    run.input().key("F5");
    // The drawing read since the last look at the screen: the first of it
    // over the records is when they came.
    std::vector<ProgramScreen::Damage> drawn;
    for (;;) {
        if (benchNowMs() - *sentMs > 60'000) {
            *why = "no records were shown within 60 s of F5";
            return false;
        }
        const size_t had = drawn.size();
        // Drawing outside the frame is dropped, so it neither triggers a new grab nor counts as
        // the first paint.
        for (const ProgramScreen::Damage& d : screen.read(100)) {
            if (d.area.intersects(frame))
                drawn.push_back(d);
        }
        if (drawn.size() == had)
            continue;
        // The program's other windows over the frame (a dialog) are not
        // the frame's content.
        std::vector<ScreenRect> others;
        // Windows are in screen coordinates and the grabbed image starts at the frame's corner, so
        // the frame's origin is subtracted here and added back to the band below.
        for (const ProgramScreen::Window& w : screen.windows()) {
            if (w.id != screen.frameWindow() && w.rect.intersects(frame))
                others.push_back(
                    {w.rect.x - frame.x, w.rect.y - frame.y, w.rect.width, w.rect.height});
        }
        // The least height asked for is a fifth of the frame: 200 pixels in a frame 1000 high, so
        // small changes such as a status line do not count as records.
        const ScreenRect band =
            changedBand(before, screen.grab(frame), frame.width, frame.height / 5, others);
        if (!band.empty()) {
            *grid = {band.x + frame.x, band.y + frame.y, band.width, band.height};
            *firstPaintMs = firstOver(drawn, *grid) - *sentMs;
            return true;
        }
        // Drawing that led to no records is forgotten, so that firstOver cannot date the records
        // by an earlier repaint of the same area.
        drawn.clear();
    }
}

bool runToEnd(OutsideRun& run, ProgramProcess& program, ProgramScreen& screen, long minTicks,
              int quietMs, int timeoutMs, std::string* why) {
    run.input().focus(screen.frameWindow());
    const long before = program.cpuTicks();
    const double sent = benchNowMs();
    run.input().key("F5");
    // Right after F5 the program may still be idle, which would look like a finished run, so the
    // CPU time must first grow by minTicks. If the program is gone and cpuTicks gives -1, the
    // difference stays below a positive minTicks and the running check reports the end.
    while (program.cpuTicks() - before < minTicks) {
        if (!program.running()) {
            *why = "the program ended after F5";
            return false;
        }
        if (benchNowMs() - sent > 30'000) {
            *why = "the program did not start the run of F5 within 30 s";
            return false;
        }
        screen.read(20);
    }
    // The timeout counts from F5: with 300,000 ms allowed and 2,000 spent above, 298,000 remain.
    // At least 1 ms is passed on.
    const int left = timeoutMs - static_cast<int>(benchNowMs() - sent);
    return waitProgramSettled(program, screen, quietMs, left > 0 ? left : 1, "F5", why);
}
