#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace db {

// An array that grows in fixed chunks of 256 KiB once past its first chunk:
// growing never copies what is stored nor leaves more than a chunk unused,
// so a column of millions of cells takes its own size and no page is touched
// twice. The first chunk grows by doubling, so a short result stays small.
template <typename T>
class ChunkedArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr size_t kChunkBytes = size_t(256) << 10;
    static constexpr size_t kChunk = kChunkBytes / sizeof(T);
    static_assert((kChunk & (kChunk - 1)) == 0);
    static constexpr int kShift = __builtin_ctzll(kChunk);

    size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }
    T& operator[](size_t i) { return mChunks[i >> kShift][i & (kChunk - 1)]; }
    const T& operator[](size_t i) const { return mChunks[i >> kShift][i & (kChunk - 1)]; }

    void push_back(T v) {
        if (mSize == mCapacity)
            grow(mSize + 1);
        (*this)[mSize++] = v;
    }
    // n copies of v in place of the contents.
    void assign(size_t n, T v) {
        clear();
        reserve(n);
        for (size_t i = 0; i < n; ++i)
            push_back(v);
    }
    void clear() {
        mChunks.clear();
        mSize = mCapacity = 0;
    }
    // Room for n elements without another allocation.
    void reserve(size_t n) {
        if (n > mCapacity)
            grow(n);
    }
    // Bytes allocated.
    size_t capacityBytes() const { return mCapacity * sizeof(T); }

private:
    void grow(size_t needed) {
        if (mCapacity < kChunk) {
            // The first chunk: double (at least 64 elements), up to a whole chunk.
            size_t cap = mCapacity ? mCapacity * 2 : 64;
            while (cap < needed && cap < kChunk)
                cap *= 2;
            if (cap > kChunk)
                cap = kChunk;
            auto first = std::make_unique_for_overwrite<T[]>(cap);
            if (mSize)
                std::memcpy(first.get(), mChunks[0].get(), mSize * sizeof(T));
            if (mChunks.empty())
                mChunks.push_back(std::move(first));
            else
                mChunks[0] = std::move(first);
            mCapacity = cap;
        }
        while (mCapacity < needed) {
            mChunks.push_back(std::make_unique_for_overwrite<T[]>(kChunk));
            mCapacity += kChunk;
        }
    }

    std::vector<std::unique_ptr<T[]>> mChunks;
    size_t mSize = 0;
    size_t mCapacity = 0;
};

}  // namespace db
