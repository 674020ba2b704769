#pragma once

#include <sys/types.h>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class X11PaintWatch;

// A rectangle of the screen, in pixels.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool intersects(const ScreenRect& o) const {
        return o.x < x + width && x < o.x + o.width && o.y < y + height && y < o.y + o.height;
    }
    bool contains(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

// One program's windows on a watched X display, seen from outside: its
// mapped top-level windows (the frame and whatever dialog it shows over it)
// and the drawing on the screen, read from the watch's connection, and the
// screen's pixels where a case compares what is shown.
class ProgramScreen {
public:
    struct Window {
        uint32_t id = 0;
        ScreenRect rect;
    };
    struct Damage {
        ScreenRect area;
        double atMs = 0;  // when it was read (benchNowMs)
    };

    // The watch must have been opened; the program's windows mapped by now
    // are found on the screen.
    ProgramScreen(X11PaintWatch& watch, pid_t pid);

    // Reads the events already there and those that come within waitMs,
    // returning early once some drawing was read; the drawing read, in order.
    std::vector<Damage> read(int waitMs);

    // The program's mapped top-level windows, as read so far.
    const std::vector<Window>& windows() const { return mWindows; }
    // The largest of them (the frame) and its rectangle; 0 and an empty
    // rectangle when none is mapped.
    uint32_t frameWindow() const;
    ScreenRect frameRect() const;

    int width() const { return mScreenWidth; }
    int height() const { return mScreenHeight; }
    // Whether a top-level window of the program other than the frame
    // covers part of area.
    bool covered(const ScreenRect& area) const;

    // The screen's pixels in area, row by row, 32 bits each; empty when the
    // server does not give them.
    std::vector<uint32_t> grab(const ScreenRect& area);

    // Saves the whole screen as a PNG file, for a look at a case that failed.
    bool save(const QString& path);

    // Waits until the program has used at most a few clock ticks of CPU
    // (cpuTicks) and drawn nothing larger than a blinking caret for quietMs;
    // false when that is not seen within timeoutMs. *lastDrawnMs is set to
    // when the last such drawing was read (left alone when there was none).
    bool waitSettled(const std::function<long()>& cpuTicks, int quietMs, int timeoutMs,
                     double* lastDrawnMs);

    // Drawing larger than a blinking caret's (10 x 18 with its margins).
    static bool significant(const ScreenRect& r) {
        return r.width > 3 && r.height > 3 && r.width * r.height > 400;
    }

private:
    void findWindows();
    void mapped(uint32_t window);
    void forget(uint32_t window);

    X11PaintWatch& mWatch;
    pid_t mPid;
    int mScreenWidth = 0, mScreenHeight = 0;
    std::vector<Window> mWindows;
};
