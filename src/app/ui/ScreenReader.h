#pragma once

#include <functional>

class QAccessibleEvent;

// The events a window makes for a screen reader, past Qt's own: made only
// while one listens (some cost a pass over a large text), handed to Qt's
// accessibility bridge and to a witness when one is set.
bool ScreenReaderListens();
void TellScreenReader(QAccessibleEvent& event);

// Sees every event told while set (the tests' stand-in for the AT-SPI bridge,
// which Qt's offscreen platform lacks); counts as a listening reader.
void SetScreenReaderWitness(std::function<void(QAccessibleEvent&)> witness);
