#pragma once

#include <optional>

// The sidebar's right edge is its splitter. The sidebar tracks the mouse over
// itself; within 75 twips of its width the pointer becomes the west-east
// sizing pointer, and dragging with the left button from there sizes it.
class SidebarSplitter {
public:
    // A mouse move at x twips from the sidebar's left edge, the sidebar being
    // width twips wide. Returns the sidebar's new width while dragging.
    std::optional<double> mouseMove(double x, double width, bool leftButton);

    // Whether the sidebar shows the west-east sizing pointer.
    bool sizing() const { return mSizing; }

private:
    bool mSizing = false;
};
