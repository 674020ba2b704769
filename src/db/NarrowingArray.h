#pragma once

#include "db/ChunkedArray.h"

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace db {

// A chunked array of 64-bit values kept in 32 bits each while every value
// stored fits (integers of most columns, dates, times, the end offsets of a
// column's texts below 4 GiB): half the memory for the usual result. The
// first value that does not fit widens the array: every value so far is
// copied into a 64-bit array, which is then published (release order) and
// appended to from then on.
//
// The narrow values may count in steps (a step of 1000 keeps date-times in
// milliseconds that fall on whole seconds as seconds): a value fits when it
// is a multiple of the step and its quotient fits in 32 bits.
//
// The threading is ChunkedArray's: one thread appends while others read the
// values published to them. A reader that still sees the narrow array reads
// the same values there, since it is kept until dropRetired().
template <typename Wide, typename Narrow>
class NarrowingArray {
    static_assert(std::is_integral_v<Wide> && std::is_integral_v<Narrow> &&
                  sizeof(Narrow) < sizeof(Wide));

public:
    NarrowingArray() = default;
    NarrowingArray(const NarrowingArray&) = delete;
    NarrowingArray& operator=(const NarrowingArray&) = delete;

    // Reader side: any thread, for a value published to it.
    Wide operator[](size_t i) const {
        return mWidePublished.load(std::memory_order_acquire) ? mWide[i] : narrowAt(i);
    }

    // The value before i (0 for the first) and the value at i, as a cell's
    // begin and end offsets are read.
    std::pair<Wide, Wide> withPrevious(size_t i) const {
        if (mWidePublished.load(std::memory_order_acquire))
            return {i == 0 ? 0 : mWide[i - 1], mWide[i]};
        return {i == 0 ? 0 : narrowAt(i - 1), narrowAt(i)};
    }

    // Writer side.
    size_t size() const { return mIsWide ? mWide.size() : mNarrow.size(); }
    bool wide() const { return mIsWide; }
    void push_back(Wide v) {
        if (!mIsWide) {
            if (fits(v)) {
                mNarrow.push_back(static_cast<Narrow>(v / mStep));
                return;
            }
            widen();
        }
        mWide.push_back(v);
    }
    // n copies of v in place of the contents, narrow values counting in
    // steps of step; only while no other thread reads the array.
    void assign(size_t n, Wide v, Wide step = 1) {
        mWide.clear();
        mNarrow.clear();
        mIsWide = false;
        mStep = step;
        mWidePublished.store(false, std::memory_order_relaxed);
        if (!fits(v))
            widen();
        for (size_t i = 0; i < n; ++i)
            push_back(v);
    }
    // Frees what newer storage replaced (the narrow array once widened).
    void dropRetired() {
        if (mIsWide)
            mNarrow.clear();
        mNarrow.dropRetired();
        mWide.dropRetired();
    }
    // Bytes allocated, replaced ones still kept included.
    size_t capacityBytes() const { return mNarrow.capacityBytes() + mWide.capacityBytes(); }

private:
    bool fits(Wide v) const {
        if (mStep == 1)
            return static_cast<Wide>(static_cast<Narrow>(v)) == v;
        return v % mStep == 0 && static_cast<Wide>(static_cast<Narrow>(v / mStep)) == v / mStep;
    }
    Wide narrowAt(size_t i) const { return static_cast<Wide>(mNarrow[i]) * mStep; }
    void widen() {
        const size_t n = mNarrow.size();
        mWide.reserve(n + 1);
        for (size_t i = 0; i < n; ++i)
            mWide.push_back(narrowAt(i));
        mIsWide = true;
        mWidePublished.store(true, std::memory_order_release);
    }

    ChunkedArray<Narrow> mNarrow;
    ChunkedArray<Wide> mWide;
    Wide mStep = 1;                           // what one narrow unit stands for
    bool mIsWide = false;                     // the writer's own view
    std::atomic<bool> mWidePublished{false};  // the readers'
};

}  // namespace db
