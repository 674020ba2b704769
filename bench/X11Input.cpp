/*
 * Turns key chords, pointer moves and wheel notches into XTEST events sent over the connection
 * borrowed from X11PaintWatch. open() has to succeed before key() is used, because it copies the
 * keyboard map that keycodeOf() searches. Every action that sends something ends with sync(), so
 * its events have been processed by the server when the call returns.
 */
#include "X11Input.h"

#include "X11PaintWatch.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The keysyms of the keys the cases type, by their X names.
uint32_t keysymOf(const std::string& name) {
    static const struct {
        const char* name;
        uint32_t keysym;
    } named[] = {{"F5", 0xffc2},   {"Next", 0xff56},   {"Prior", 0xff55},  {"End", 0xff57},
                 {"Home", 0xff50}, {"Return", 0xff0d}, {"Escape", 0xff1b}, {"Down", 0xff54},
                 {"Up", 0xff52},   {"Tab", 0xff09},    {"space", 0x20},    {"F6", 0xffc3},
                 {"ctrl", 0xffe3}, {"shift", 0xffe1},  {"alt", 0xffe9}};
    for (const auto& n : named) {
        if (name == n.name)
            return n.keysym;
    }
    // A printable character is its own keysym.
    return name.size() == 1 ? static_cast<unsigned char>(name[0]) : 0;
}

}  // namespace

bool X11Input::open(std::string* why) {
    xcb_connection_t* c = mWatch.connection();
    // The extension reply belongs to xcb's cache, so unlike the keyboard map below it is not
    // freed.
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(c, &xcb_test_id);
    if (!xtest || !xtest->present) {
        *why = "the X server has no XTEST extension";
        return false;
    }
    const xcb_setup_t* setup = xcb_get_setup(c);
    mMinKeycode = setup->min_keycode;
    // Both ends of the range count: keycodes 8 to 255 make 248.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr);
    if (!map) {
        *why = "cannot read the X keyboard map";
        return false;
    }
    mPerKeycode = map->keysyms_per_keycode;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    // The keysyms live inside the reply, so they are copied out before it is freed.
    mSyms.assign(reinterpret_cast<const char*>(syms),
                 static_cast<size_t>(xcb_get_keyboard_mapping_keysyms_length(map)) * 4);
    free(map);
    return true;
}

// The map is a flat table with mPerKeycode entries per key; column 0 is the plain symbol, column 1
// the one with Shift. With a lowest keycode of 8 and 7 entries per key, index 211 is row 30,
// column 1: keycode 38 with Shift.
uint8_t X11Input::keycodeOf(uint32_t keysym, bool* shifted) const {
    const size_t count = mSyms.size() / 4;
    for (size_t i = 0; mPerKeycode > 0 && i < count; ++i) {
        const int column = static_cast<int>(i % static_cast<size_t>(mPerKeycode));
        // Later columns need modifiers other than Shift, which key() would not add.
        if (column > 1)
            continue;
        uint32_t sym;
        std::memcpy(&sym, mSyms.data() + i * 4, 4);
        if (sym == keysym) {
            *shifted = column == 1;
            return static_cast<uint8_t>(mMinKeycode + i / static_cast<size_t>(mPerKeycode));
        }
    }
    // Zero is free to mean "not found", as X keycodes start at 8.
    return 0;
}

void X11Input::fake(uint8_t type, uint8_t detail, int x, int y) {
    xcb_test_fake_input(mWatch.connection(), type, detail, XCB_CURRENT_TIME, mWatch.root(),
                        static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
}

bool X11Input::key(const std::string& chord) {
    std::vector<uint8_t> held;
    size_t from = 0;
    for (;;) {
        const size_t plus = chord.find('+', from);
        const std::string part =
            chord.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
        bool shifted = false;
        const uint8_t code = keycodeOf(keysymOf(part), &shifted);
        // Nothing has been sent yet, so giving up here leaves no key held down.
        if (code == 0)
            return false;
        if (shifted) {
            bool unused = false;
            held.push_back(keycodeOf(keysymOf("shift"), &unused));
        }
        held.push_back(code);
        if (plus == std::string::npos)
            break;
        from = plus + 1;
    }
    for (uint8_t code : held)
        fake(XCB_KEY_PRESS, code);
    // Released in reverse, as fingers would: "ctrl+a" sends ctrl down, a down, a up, ctrl up.
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        fake(XCB_KEY_RELEASE, *it);
    sync();
    return true;
}

void X11Input::moveTo(int x, int y) {
    fake(XCB_MOTION_NOTIFY, 0, x, y);
    sync();
}

void X11Input::wheel(bool down) {
    // X reports the wheel as buttons, 4 for up and 5 for down; a press and release make one notch.
    const uint8_t button = down ? 5 : 4;
    fake(XCB_BUTTON_PRESS, button);
    fake(XCB_BUTTON_RELEASE, button);
    sync();
}

void X11Input::focus(uint32_t window) {
    xcb_set_input_focus(mWatch.connection(), XCB_INPUT_FOCUS_POINTER_ROOT, window,
                        XCB_CURRENT_TIME);
    sync();
}

void X11Input::sync() {
    xcb_connection_t* c = mWatch.connection();
    // Waiting for any reply flushes the output buffer, and the server handles a connection's
    // requests in order, so the earlier ones are done by then. The program receiving the input may
    // still not have read it.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}
