#pragma once

#include <sys/resource.h>
#include <csignal>

// Lets no regular file of this process grow beyond limit bytes while it lives;
// a write past the limit then fails (EFBIG) as on a disk too small for the
// file, at the one write path every save goes through.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &mSaved);
        mSavedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit low = mSaved;
        low.rlim_cur = limit;
        mActive = ::setrlimit(RLIMIT_FSIZE, &low) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &mSaved);
        std::signal(SIGXFSZ, mSavedHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return mActive; }

private:
    rlimit mSaved{};
    void (*mSavedHandler)(int) = nullptr;
    bool mActive = false;
};
