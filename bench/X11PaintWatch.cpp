/*
 * Follows windows and drawing on an X display through events that open() requests on the root
 * window. The waits and drain() all take from the one event queue of the connection, in order of
 * arrival, and discard what they do not look for. An event passed over by one call is therefore
 * gone for the next, so open() must come before the program is started and drain() before the
 * action to be watched.
 */
#include "X11PaintWatch.h"

#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at zero because poll() takes a negative timeout as "wait forever". Part of a millisecond
// is cut off, so 0.6 ms left counts as expired.
int msLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    // Edges that merely touch do not count: a rectangle at x 0 of width 10 does not meet one
    // starting at x 10.
    bool intersects(int ox, int oy, int ow, int oh) const {
        return ox < x + width && x < ox + ow && oy < y + height && y < oy + oh;
    }
};

}  // namespace

X11PaintWatch::~X11PaintWatch() {
    // Null only if open() was never called: xcb_connect returns an object even on failure, and
    // that has to be released too.
    if (mConnection)
        xcb_disconnect(mConnection);
}

bool X11PaintWatch::open(const std::string& display, std::string* why) {
    int screenNumber = 0;
    mConnection = xcb_connect(display.c_str(), &screenNumber);
    if (xcb_connection_has_error(mConnection)) {
        *why = "cannot connect to the X display " + display;
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(mConnection));
    // The screen number comes from the display name: ":0.1" takes one step along the list.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        *why = "the X display has no screen";
        return false;
    }
    mRoot = screens.data->root;

    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(mConnection, &xcb_damage_id);
    if (!damage || !damage->present) {
        *why = "the X server has no DAMAGE extension";
        return false;
    }
    // The server assigns extension event codes at run time, so the base has to be asked for.
    mDamageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    // The version must be asked before the extension is used.
    free(xcb_damage_query_version_reply(
        mConnection,
        xcb_damage_query_version(mConnection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));

    const char* name = "_NET_WM_PID";
    // The 0 lets the server create the atom if no program has used the name yet.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        mConnection, xcb_intern_atom(mConnection, 0, std::strlen(name), name), nullptr);
    if (!atom) {
        *why = "cannot name _NET_WM_PID";
        return false;
    }
    mPidAtom = atom->atom;
    free(atom);

    // Maps and destructions of top-level windows, and every drawing on the
    // screen, each rectangle as it is drawn.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(mConnection, mRoot, XCB_CW_EVENT_MASK, &mask);
    xcb_damage_create(mConnection, xcb_generate_id(mConnection), mRoot,
                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // This round trip makes sure both requests are in force before open() returns; a window mapped
    // after that is reported.
    free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
    if (xcb_connection_has_error(mConnection)) {
        *why = "the X connection failed while setting up the watch";
        return false;
    }
    return true;
}

void X11PaintWatch::drain() {
    // A round trip first, so every event sent before now has arrived.
    free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection))
        free(event);
}

pid_t X11PaintWatch::windowPid(uint32_t window) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        mConnection, xcb_get_property(mConnection, 0, window, mPidAtom, XCB_ATOM_CARDINAL, 0, 1),
        nullptr);
    pid_t pid = 0;
    // A window without the property gives a reply of format 0, and one already destroyed gives no
    // reply; both leave pid at 0.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        pid = static_cast<pid_t>(*static_cast<uint32_t*>(xcb_get_property_value(reply)));
    free(reply);
    return pid;
}

// Works in two stages: damage is ignored until a window of pid is mapped, then the first damage
// overlapping its rectangle ends the wait. On false, *mapped tells whether the window had
// appeared.
bool X11PaintWatch::waitPainted(pid_t pid, int timeoutMs, uint32_t* window, bool* mapped) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    *mapped = false;
    Rect shown;
    const int fd = xcb_get_file_descriptor(mConnection);
    while (!xcb_connection_has_error(mConnection)) {
        xcb_generic_event_t* event = xcb_poll_for_event(mConnection);
        if (!event) {
            const int left = msLeft(deadline);
            if (left == 0)
                return false;
            // Sleeps only once xcb's own queue is empty, since events already read from the socket
            // would not wake poll(). Its result is not needed: the loop looks at the queue and the
            // deadline again.
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, left);
            continue;
        }
        // The top bit marks events sent by another client and is not part of the type.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY && !*mapped) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            // Events that arrive while these replies are awaited stay queued in xcb for later
            // turns of the loop.
            if (map->event == mRoot && windowPid(map->window) == pid) {
                xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(
                    mConnection, xcb_get_geometry(mConnection, map->window), nullptr);
                if (g) {
                    // The reported size leaves out the border, which lies on both sides: a width
                    // of 640 with a border of 2 covers 644 pixels.
                    shown = {g->x, g->y, g->width + 2 * g->border_width,
                             g->height + 2 * g->border_width};
                    *window = map->window;
                    *mapped = true;
                }
                free(g);
            }
        } else if (type == mDamageEvent && *mapped) {
            const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            // Damage is tracked on the root, so its area is in the same root coordinates as a
            // top-level window's position.
            if (shown.intersects(damage->area.x, damage->area.y, damage->area.width,
                                 damage->area.height)) {
                free(event);
                return true;
            }
        }
        free(event);
    }
    return false;
}

// Relies on the root's substructure events, so it works for top-level windows. A destruction still
// in the queue from before the call is found as well.
bool X11PaintWatch::waitDestroyed(uint32_t window, int timeoutMs) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const int fd = xcb_get_file_descriptor(mConnection);
    while (!xcb_connection_has_error(mConnection)) {
        xcb_generic_event_t* event = xcb_poll_for_event(mConnection);
        if (!event) {
            const int left = msLeft(deadline);
            if (left == 0)
                return false;
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, left);
            continue;
        }
        // Decided before the event is freed, because the window id is read from its memory.
        const bool gone = (event->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
                          reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == window;
        free(event);
        if (gone)
            return true;
    }
    return false;
}
