#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

// Does the font work of the start-up that no widget needs to wait for, on a
// thread of its own, in two steps:
//  1. from construction, reads the system's font configuration (fontconfig's
//     XML files and font cache, about a third of the start-up's work) while
//     the application connects to its display;
//  2. once told the application exists, fills Qt's font database from it
//     (the list of every installed face) while the frame's first widgets are
//     made. Qt's font database guards itself with a lock, so a widget that
//     measures text meanwhile waits for the list or finds it made.
//
// wait() returns once step 1 is done: nothing else may touch fontconfig
// before that, or it would read the configuration a second time.
class FontConfigAhead {
public:
    FontConfigAhead();
    // Calls finish().
    ~FontConfigAhead();
    FontConfigAhead(const FontConfigAhead&) = delete;
    FontConfigAhead& operator=(const FontConfigAhead&) = delete;

    // Lets step 2 begin; call once the application object is constructed.
    void applicationCreated();

    // Waits until the configuration is read; later calls return at once.
    void wait();

    // Ends the thread (step 2 is skipped when applicationCreated() never
    // came); call before the application object goes.
    void finish();

private:
    void run();

    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mConfigRead = false;
    bool mApplicationCreated = false;
    bool mFinishing = false;
    std::thread mThread;
};
