#include "shell/FontConfigAhead.h"

#include <fontconfig/fontconfig.h>

FontConfigAhead::FontConfigAhead() : mThread([] { FcInit(); }) {}

FontConfigAhead::~FontConfigAhead() {
    wait();
}

void FontConfigAhead::wait() {
    if (mThread.joinable())
        mThread.join();
}
