/*
 * Recomputes the sidebar's geometry, treating width and height separately so that one can be too
 * small while the other still applies.
 */
#include "app/SidebarLayout.h"

void SidebarLayout::apply(double width, double height) {
    if (width >= 1440) {
        closeBox.left = width - 315;
        tags.width = width - 300;
        tagsList.width = tags.width;
        tagValue.width = tags.width;
        browser.width = tags.width;
        valueColumnWidth = tagsList.width - 1020;
    }
    // The close button's row sits above the tags frame.
    const double available = height - 480;
    if (available >= 2250) {
        // At height 4480, 4000 remain: frame 1200, list 480, browser 2800. A frame of 960 or less
        // leaves the list's height alone.
        tags.height = available * 0.3;
        if (tags.height > 960)
            tagsList.height = tags.height - 720;
        tagValue.top = tagsList.top + tagsList.height + 45;
        browser.height = available * 0.7;
        browser.top = tags.top + tags.height + 225;
    }
}
