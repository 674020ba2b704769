#pragma once

// Geometry of the sidebar's controls in twips, and the rule that lays them out
// when the sidebar is resized. The tags list, the tag value combo and the tag
// buttons sit inside the tags frame (positions relative to it); the close
// button, the tags frame and the browser tree sit in the sidebar.
struct SidebarLayout {
    struct Rect {
        double left = 0, top = 0, width = 0, height = 0;
        bool operator==(const Rect&) const = default;
    };

    Rect closeBox;                // cmdCloseBox
    Rect tags;                    // fraTags
    Rect tagsList;                // lsvTags, in fraTags
    Rect tagValue;                // cboTagValue, in fraTags
    Rect browser;                 // trvBrowser
    double valueColumnWidth = 0;  // the "Value" column of lsvTags

    bool operator==(const SidebarLayout&) const = default;

    // Lays the controls out for a sidebar of width x height twips. Below 1440
    // twips wide the widths stay; below 2250 twips of usable height the
    // heights and positions stay.
    void apply(double width, double height);
};
