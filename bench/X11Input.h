#pragma once

#include <cstdint>
#include <string>

class X11PaintWatch;

// Keys and the mouse wheel sent into an X display through its XTEST
// extension, as if typed: the server delivers them to the window that has
// the keyboard focus or lies under the pointer, the way a user's would go.
class X11Input {
public:
    explicit X11Input(X11PaintWatch& watch) : mWatch(watch) {}

    // Reads the keyboard map; false with *why set when the server has no
    // XTEST extension.
    bool open(std::string* why);

    // Presses and releases a key with modifiers, written as "ctrl+a", "F5",
    // "Next" (X keysym names for the keys used here; modifiers ctrl, shift,
    // alt). False when the key is not on the keyboard map.
    bool key(const std::string& chord);

    // Moves the pointer to (x, y) of the screen.
    void moveTo(int x, int y);

    // Turns the wheel one notch down (or up).
    void wheel(bool down);

    // Gives the keyboard focus to window.
    void focus(uint32_t window);

    // Returns once the server has taken everything sent so far.
    void sync();

private:
    uint8_t keycodeOf(uint32_t keysym, bool* shifted) const;
    void fake(uint8_t type, uint8_t detail, int x = 0, int y = 0);

    X11PaintWatch& mWatch;
    uint8_t mMinKeycode = 0;
    int mPerKeycode = 0;
    std::string mSyms;  // the keyboard map's keysyms, 4 bytes each
};
