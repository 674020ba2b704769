// The pixel comparisons the outside benchmarks decide by: where the records
// came up on the screen, and whether the grid's rows were scrolled rather
// than repainted.
#include "GridRegion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 300;
constexpr int kRowHeight = 15;
constexpr uint32_t kBase = 0xffffff;

// A grid: a header line, then rows from firstRow on, each a line of "text"
// (pixels that depend on the row's number and their column) between blank
// pixel rows, columns shifted right by shift pixels; below its rows (rows of
// them when not 0) the empty part of the grid shows its column lines.
std::vector<uint32_t> grid(int firstRow, int shift = 0, int rows = 0) {
    std::vector<uint32_t> image(static_cast<size_t>(kWidth) * kHeight, kBase);
    for (int y = 0; y < kHeight; ++y) {
        const int shown = y < kRowHeight ? -1 : (y - kRowHeight) / kRowHeight;
        const int row = shown < 0 ? -1 : firstRow + shown;
        uint32_t* line = image.data() + static_cast<size_t>(y) * kWidth;
        if (rows > 0 && shown >= rows) {
            for (int x = shift; x < kWidth; x += 40)
                line[x] = 0x808080;
            continue;
        }
        const int inRow = y % kRowHeight;
        if (inRow < 3 || inRow > 11)
            continue;
        for (int x = 4 + shift; x < kWidth - 50; ++x) {
            const uint32_t mix = uint32_t(x * 31 + row * 977 + inRow * 7919) * 2654435761u;
            if ((mix >> 13) % 4 == 0)
                line[x] = 0x202020 + uint32_t(row & 0xff);
        }
    }
    return image;
}

}  // namespace

TEST(GridRegion, RowsMovedUpByAWheelNotchAreAScroll) {
    EXPECT_TRUE(rowsScrolled(grid(1), grid(4), kWidth));
}

TEST(GridRegion, TheSameRowsOrRowsRedrawnWiderAreNoScroll) {
    EXPECT_FALSE(rowsScrolled(grid(1), grid(1), kWidth));
    EXPECT_FALSE(rowsScrolled(grid(1), grid(1, 9), kWidth));
    const std::vector<uint32_t> blank(static_cast<size_t>(kWidth) * kHeight, kBase);
    EXPECT_FALSE(rowsScrolled(blank, grid(1), kWidth));
}

TEST(GridRegion, RowsArrivingBelowTheFirstOnesAreNoScroll) {
    // The first screen fills as the records come: the rows shown stay, and
    // the empty part of the grid looks the same wherever it is.
    EXPECT_FALSE(rowsScrolled(grid(1, 0, 3), grid(1, 0, 6), kWidth));
    EXPECT_FALSE(rowsScrolled(grid(1, 0, 6), grid(1), kWidth));
    EXPECT_TRUE(rowsScrolled(grid(1, 0, 12), grid(4, 0, 9), kWidth));
}

TEST(GridRegion, TheRecordsAreTheTallBandThatChangedAndShowsSomething) {
    // Before: the frame with an empty grid; after: records in its lower part.
    std::vector<uint32_t> before(static_cast<size_t>(kWidth) * kHeight * 2, kBase);
    std::vector<uint32_t> after = before;
    const std::vector<uint32_t> records = grid(1);
    std::copy(records.begin(), records.end(), after.begin() + kWidth * kHeight);
    const ScreenRect band = changedBand(before, after, kWidth, 100);
    EXPECT_GE(band.y, kHeight);
    EXPECT_LE(band.y, kHeight + kRowHeight);
    EXPECT_GT(band.height, kHeight - 2 * kRowHeight);

    // A band cleared to one colour is not records, and nor is what another
    // window covers.
    std::vector<uint32_t> cleared = before;
    std::fill(cleared.begin() + kWidth * kHeight, cleared.end(), 0xc0c0c0);
    EXPECT_TRUE(changedBand(before, cleared, kWidth, 100).empty());
    EXPECT_TRUE(changedBand(before, after, kWidth, 100, {{0, kHeight, kWidth, kHeight}}).empty());
}
