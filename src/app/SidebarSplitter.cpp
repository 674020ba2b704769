#include "app/SidebarSplitter.h"

#include <cmath>

std::optional<double> SidebarSplitter::mouseMove(double x, double width, bool leftButton) {
    if (mSizing && leftButton) {
        // The pointer stays 75 twips inside the new edge, so in the sizing zone.
        const double newWidth = x + 75;
        // Dragged past the left edge: no width to set, the sidebar keeps its own.
        if (newWidth < 0)
            return std::nullopt;
        return newWidth;
    }
    mSizing = std::abs(x - width) <= 75;
    return std::nullopt;
}
