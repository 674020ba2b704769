/*
 * Keeps a list of one process's top-level windows and reads what is drawn on the screen, using the
 * connection of an X11PaintWatch. The list starts from a query of the root's children and then
 * changes only as read() takes events off the connection, so window queries are as current as the
 * last read(). The frame is not stored but worked out from the list as its largest window.
 * waitSettled() calls read() in short slices and combines the drawing with the CPU ticks its
 * caller supplies.
 */
#include "ProgramScreen.h"

#include "BigTable.h"
#include "X11PaintWatch.h"

#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <cstring>

ProgramScreen::ProgramScreen(X11PaintWatch& watch, pid_t pid) : mWatch(watch), mPid(pid) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(watch.connection())).data;
    mScreenWidth = screen->width_in_pixels;
    mScreenHeight = screen->height_in_pixels;
    findWindows();
}

void ProgramScreen::findWindows() {
    xcb_connection_t* c = mWatch.connection();
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(c, xcb_query_tree(c, mWatch.root()), nullptr);
    if (!tree)
        return;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    for (int i = 0; i < count; ++i) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
        // The reply is null when the window went away after the tree was read; it is then skipped.
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        free(a);
        if (viewable)
            mapped(children[i]);
    }
    free(tree);
}

void ProgramScreen::mapped(uint32_t window) {
    if (mWatch.windowPid(window) != mPid)
        return;
    xcb_connection_t* c = mWatch.connection();
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!g)
        return;
    // The window may be listed already, found by findWindows() and then reported by a queued map
    // event; dropping the old entry keeps one per id.
    forget(window);
    // X gives the size without the border, so both sides are added: 300 wide with a border of 1
    // takes up 302.
    mWindows.push_back(
        {window, {g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width}});
    free(g);
}

void ProgramScreen::forget(uint32_t window) {
    mWindows.erase(std::remove_if(mWindows.begin(), mWindows.end(),
                                  [window](const Window& w) { return w.id == window; }),
                   mWindows.end());
}

std::vector<ProgramScreen::Damage> ProgramScreen::read(int waitMs) {
    std::vector<Damage> drawn;
    xcb_connection_t* c = mWatch.connection();
    const double deadline = benchNowMs() + waitMs;
    const int fd = xcb_get_file_descriptor(c);
    while (!xcb_connection_has_error(c)) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event) {
            // Reached only with the queue empty, so events queued behind the first drawing are
            // still handled. The cast drops fractions: 0.7 ms left counts as 0 and ends the wait.
            const int left = static_cast<int>(deadline - benchNowMs());
            if (!drawn.empty() || left <= 0)
                break;
            // mapped() waits for replies, during which events can land in xcb's own queue, where
            // poll() would not see them. Hence xcb's queue is emptied before the descriptor is
            // waited on.
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, left);
            continue;
        }
        // The top bit marks events sent by another client and is masked off to get the type.
        const uint8_t type = event->response_type & 0x7f;
        if (type == mWatch.damageEvent()) {
            const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            drawn.push_back({{d->area.x, d->area.y, d->area.width, d->area.height}, benchNowMs()});
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (m->event == mWatch.root())
                mapped(m->window);
        } else if (type == XCB_UNMAP_NOTIFY) {
            forget(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window);
        } else if (type == XCB_DESTROY_NOTIFY) {
            forget(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            const auto* cfg = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            for (Window& w : mWindows) {
                if (w.id == cfg->window)
                    w.rect = {cfg->x, cfg->y, cfg->width + 2 * cfg->border_width,
                              cfg->height + 2 * cfg->border_width};
            }
        }
        free(event);
    }
    return drawn;
}

uint32_t ProgramScreen::frameWindow() const {
    const Window* best = nullptr;
    for (const Window& w : mWindows) {
        // With equal areas the window listed first stays the frame.
        if (!best || w.rect.width * w.rect.height > best->rect.width * best->rect.height)
            best = &w;
    }
    return best ? best->id : 0;
}

ScreenRect ProgramScreen::frameRect() const {
    for (const Window& w : mWindows) {
        if (w.id == frameWindow())
            return w.rect;
    }
    return {};
}

bool ProgramScreen::covered(const ScreenRect& area) const {
    for (const Window& w : mWindows) {
        if (w.id != frameWindow() && w.rect.intersects(area))
            return true;
    }
    return false;
}

std::vector<uint32_t> ProgramScreen::grab(const ScreenRect& area) {
    xcb_connection_t* c = mWatch.connection();
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, mWatch.root(), static_cast<int16_t>(area.x),
                      static_cast<int16_t>(area.y), static_cast<uint16_t>(area.width),
                      static_cast<uint16_t>(area.height), ~0u),
        nullptr);
    std::vector<uint32_t> pixels;
    if (!image)
        return pixels;
    const size_t want = static_cast<size_t>(area.width) * static_cast<size_t>(area.height);
    // Fewer than 4 bytes a pixel, as from a screen with a packed 24-bit format, gives an empty
    // result rather than a read past the reply.
    if (static_cast<size_t>(xcb_get_image_data_length(image)) >= want * 4) {
        pixels.resize(want);
        std::memcpy(pixels.data(), xcb_get_image_data(image), want * 4);
        // Clears the unused top byte so that pixels compare by colour alone.
        for (uint32_t& p : pixels)
            p &= 0xffffff;
    }
    free(image);
    return pixels;
}

bool ProgramScreen::save(const QString& path) {
    const ScreenRect all{0, 0, mScreenWidth, mScreenHeight};
    const std::vector<uint32_t> pixels = grab(all);
    if (pixels.empty())
        return false;
    // The image uses the vector's memory without a copy, so pixels must outlive it.
    QImage image(reinterpret_cast<const uchar*>(pixels.data()), all.width, all.height,
                 all.width * 4, QImage::Format_RGB32);
    return image.save(path);
}

bool ProgramScreen::waitSettled(const std::function<long()>& cpuTicks, int quietMs, int timeoutMs,
                                double* lastDrawnMs) {
    // A tick is 10 ms; a program at rest may wake for a timer now and then.
    constexpr long kRestTicks = 3;
    const double deadline = benchNowMs() + timeoutMs;
    double quietSince = benchNowMs();
    long ticksAtQuiet = cpuTicks();
    while (benchNowMs() < deadline) {
        for (const Damage& d : read(50)) {
            // 20 x 20 is 400 pixels and does not restart the quiet time; 21 x 20 does.
            if (significant(d.area)) {
                quietSince = d.atMs;
                ticksAtQuiet = cpuTicks();
                if (lastDrawnMs)
                    *lastDrawnMs = d.atMs;
            }
        }
        const long ticks = cpuTicks();
        if (ticks < 0)
            return false;  // the program has ended
        // Ticks add up over the whole quiet stretch, not per pass: from 100, a count of 103 is
        // still rest, while 104 starts the stretch anew.
        if (ticks - ticksAtQuiet > kRestTicks) {
            quietSince = benchNowMs();
            ticksAtQuiet = ticks;
        }
        if (benchNowMs() - quietSince >= quietMs)
            return true;
    }
    return false;
}
