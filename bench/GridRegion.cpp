#include "GridRegion.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

ScreenRect changedBand(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after,
                       int width, int minHeight, const std::vector<ScreenRect>& ignore) {
    if (width <= 0 || before.size() != after.size())
        return {};
    const int height = static_cast<int>(before.size() / static_cast<size_t>(width));
    // Per row: the first and last changed pixel, or -1.
    std::vector<int> first(static_cast<size_t>(height), -1), last(static_cast<size_t>(height), -1);
    for (int y = 0; y < height; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) {
            if (before[row + static_cast<size_t>(x)] == after[row + static_cast<size_t>(x)])
                continue;
            bool ignored = false;
            for (const ScreenRect& r : ignore)
                ignored = ignored || r.contains(x, y);
            if (ignored)
                continue;
            if (first[static_cast<size_t>(y)] < 0)
                first[static_cast<size_t>(y)] = x;
            last[static_cast<size_t>(y)] = x;
        }
    }
    // Bands of changed rows, bridging gaps up to a line's spacing.
    constexpr int kGap = 12;
    ScreenRect best;
    int start = -1, end = -1;
    const auto close = [&] {
        if (start < 0)
            return;
        if (end - start + 1 >= minHeight && end - start + 1 > best.height) {
            int x0 = width, x1 = -1;
            for (int y = start; y <= end; ++y) {
                if (first[static_cast<size_t>(y)] >= 0) {
                    x0 = std::min(x0, first[static_cast<size_t>(y)]);
                    x1 = std::max(x1, last[static_cast<size_t>(y)]);
                }
            }
            const ScreenRect band{x0, start, x1 - x0 + 1, end - start + 1};
            // A band cleared to one colour is not records; most of its
            // pixel rows must show something.
            int filled = 0;
            for (int y = band.y; y < band.y + band.height; ++y) {
                const uint32_t* r =
                    after.data() + static_cast<size_t>(y) * static_cast<size_t>(width) + band.x;
                filled += !std::all_of(r, r + band.width, [r](uint32_t p) { return p == r[0]; });
            }
            if (filled * 2 >= band.height)
                best = band;
        }
        start = -1;
    };
    for (int y = 0; y < height; ++y) {
        if (first[static_cast<size_t>(y)] < 0)
            continue;
        if (start >= 0 && y - end > kGap)
            close();
        if (start < 0)
            start = y;
        end = y;
    }
    close();
    return best;
}

namespace {

// A digest of each pixel row's left four fifths (a scroll bar is left out),
// and whether the row is of one colour (such a row matches anywhere and
// proves nothing).
struct RowDigests {
    std::vector<size_t> hash;
    std::vector<bool> blank;
};

RowDigests digests(const std::vector<uint32_t>& image, int width) {
    RowDigests d;
    const int height = static_cast<int>(image.size() / static_cast<size_t>(width));
    const size_t compared = static_cast<size_t>(width - width / 5);
    for (int y = 0; y < height; ++y) {
        const uint32_t* r = image.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        d.hash.push_back(std::hash<std::string_view>()(
            std::string_view(reinterpret_cast<const char*>(r), compared * sizeof(uint32_t))));
        d.blank.push_back(std::all_of(r, r + compared, [r](uint32_t p) { return p == r[0]; }));
    }
    return d;
}

}  // namespace

bool rowsScrolled(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after,
                  int width) {
    if (width <= 0 || before.size() != after.size() || before.empty())
        return false;
    const RowDigests b = digests(before, width), a = digests(after, width);
    const int height = static_cast<int>(b.hash.size());
    // Only the rows of before that occur once and show something say where
    // they went: blank rows, grid lines and the empty part of a grid below
    // its last row (its column lines) look the same anywhere.
    std::unordered_map<size_t, int> count;
    for (size_t h : b.hash)
        ++count[h];
    std::vector<bool> telling(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        telling[static_cast<size_t>(y)] =
            !b.blank[static_cast<size_t>(y)] && count[b.hash[static_cast<size_t>(y)]] == 1;
    // How many telling rows of before are in after d pixel rows higher (d
    // below 0: lower), of how many could be.
    const auto moved = [&](int d, int* could) {
        int found = 0;
        *could = 0;
        for (int y = 0; y < height; ++y) {
            const int to = y - d;
            if (!telling[static_cast<size_t>(y)] || to < 0 || to >= height)
                continue;
            ++*could;
            found += a.hash[static_cast<size_t>(to)] == b.hash[static_cast<size_t>(y)];
        }
        return found;
    };
    int could = 0;
    const int stayed = moved(0, &could);
    // At least two lines of text (a dozen pixel rows each) must be seen moved.
    constexpr int kEnough = 24;
    for (int d = 2; d < height / 2; ++d) {
        for (int signed_d : {d, -d}) {
            const int found = moved(signed_d, &could);
            if (found >= kEnough && found * 2 >= could && found > stayed)
                return true;
        }
    }
    return false;
}
