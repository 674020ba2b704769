#pragma once

#include <thread>

// Reads the system's font configuration (fontconfig's XML files and font
// cache, about a third of the start-up's work) on a thread of its own while
// the application and the frame are being created. The first text the frame
// measures then finds it read instead of reading it itself.
//
// Only fontconfig's own set-up runs on the thread, and wait() joins it before
// the first widget is made, so no font is looked up while the thread runs.
class FontConfigAhead {
public:
    FontConfigAhead();
    ~FontConfigAhead();
    FontConfigAhead(const FontConfigAhead&) = delete;
    FontConfigAhead& operator=(const FontConfigAhead&) = delete;

    // Waits until the configuration is read; later calls return at once.
    void wait();

private:
    std::thread mThread;
};
