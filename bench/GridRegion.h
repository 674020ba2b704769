#pragma once

#include "ProgramScreen.h"

#include <cstdint>
#include <vector>

// Pixel comparisons of what the program shows, for the cases that watch it
// from outside: where the records grid came up, and whether its rows moved.
// Images are rows of 32-bit pixels of a given width.

// The tallest band of rows that changed from before to after (blank rows
// between lines of text bridged) and shows something (most of its pixel rows
// are not of one colour), as a rectangle of the image (the extent of its
// changed pixels); empty when no band is at least minHeight tall.
// Pixels inside the rectangles of ignore (image coordinates) do not count.
ScreenRect changedBand(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after,
                       int width, int minHeight, const std::vector<ScreenRect>& ignore = {});

// Whether after shows the rows of before moved up (or down) by some pixels:
// most of the pixel rows of before that tell where they are (rows that show
// something and occur once, so not blank rows, grid lines or the empty part
// of a grid) are in after a fixed distance away, more of them than stayed
// where they were. The rightmost fifth (a scroll bar) is not compared.
bool rowsScrolled(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after,
                  int width);
