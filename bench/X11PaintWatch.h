#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

struct xcb_connection_t;

// Watches an X display from outside the programs that run on it, for the
// moment a process's first top-level window is on the screen and painted:
// the window is seen mapped (MapNotify on the root, the window named by its
// _NET_WM_PID), then the first drawing into it is seen through the DAMAGE
// extension. Damage is tracked on the root window, which reports drawing in
// every window on the screen, so none can be missed between the window's
// creation and a watch set on it. A window that is mapped but not drawn yet
// shows nothing; its first damage is the first frame the program put there.
class X11PaintWatch {
public:
    X11PaintWatch() = default;
    ~X11PaintWatch();
    X11PaintWatch(const X11PaintWatch&) = delete;
    X11PaintWatch& operator=(const X11PaintWatch&) = delete;

    // Connects to display; false with *why set when it cannot, or when the
    // server has no DAMAGE extension.
    bool open(const std::string& display, std::string* why);

    // Reads and drops every event the server has sent so far.
    void drain();

    // Waits up to timeoutMs for a top-level window of pid to be mapped and
    // then drawn into. Returns true with *window set once it has; *mapped is
    // set as soon as the map is seen.
    bool waitPainted(pid_t pid, int timeoutMs, uint32_t* window, bool* mapped);

    // Waits up to timeoutMs for window to be destroyed (its program ended).
    bool waitDestroyed(uint32_t window, int timeoutMs);

    // The pid a window carries in _NET_WM_PID, or 0.
    pid_t windowPid(uint32_t window);

    // For the watches built on this one (ProgramScreen, X11Input): the
    // connection, the root window and the DamageNotify event code.
    xcb_connection_t* connection() const { return mConnection; }
    uint32_t root() const { return mRoot; }
    uint8_t damageEvent() const { return mDamageEvent; }

private:
    xcb_connection_t* mConnection = nullptr;
    uint32_t mRoot = 0;
    uint32_t mPidAtom = 0;
    uint8_t mDamageEvent = 0;  // the DamageNotify event code
};
