#pragma once

#include "db/ChunkDirectory.h"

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
//
// One thread appends (push_back, writable) while others may read the
// elements published to them (operator[]): a value once stored never moves
// for its readers. A full chunk list is replaced by a larger copy, and a
// grown first chunk by a copy, while the old ones stay allocated until
// dropRetired() or clear(), which the writer calls once no other thread
// reads (see ChunkDirectory).
template <typename T>
class ChunkedArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr size_t kChunkBytes = size_t(256) << 10;
    static constexpr size_t kChunk = kChunkBytes / sizeof(T);
    static_assert((kChunk & (kChunk - 1)) == 0);
    static constexpr int kShift = __builtin_ctzll(kChunk);

    ChunkedArray() = default;
    ChunkedArray(const ChunkedArray&) = delete;
    ChunkedArray& operator=(const ChunkedArray&) = delete;

    // Writer side.
    size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }
    // The writer's own access to an element, to change it in place.
    T& writable(size_t i) { return mDir.writerAt(i >> kShift)[i & (kChunk - 1)]; }

    // Reader side: any thread, for an element published to it.
    const T& operator[](size_t i) const { return mDir.at(i >> kShift)[i & (kChunk - 1)]; }

    void push_back(T v) {
        if (mSize == mCapacity)
            grow(mSize + 1);
        writable(mSize) = v;
        ++mSize;
    }
    // n copies of v in place of the contents.
    void assign(size_t n, T v) {
        clear();
        reserve(n);
        for (size_t i = 0; i < n; ++i)
            push_back(v);
    }
    void clear() {
        mDir.clear();
        mChunks.clear();
        mRetired.clear();
        mSize = mCapacity = mRetiredBytes = 0;
    }
    // Room for n elements without another allocation.
    void reserve(size_t n) {
        if (n > mCapacity)
            grow(n);
    }
    // Frees the chunks and lists that newer ones replaced.
    void dropRetired() {
        mRetired.clear();
        mRetiredBytes = 0;
        mDir.dropRetired();
    }
    // Bytes allocated, replaced ones still kept included.
    size_t capacityBytes() const {
        return (mCapacity * sizeof(T)) + mRetiredBytes + mDir.capacityBytes();
    }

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
            if (mChunks.empty()) {
                mDir.push_back(first.get());
                mChunks.push_back(std::move(first));
            } else {
                if (mSize)
                    std::memcpy(first.get(), mChunks[0].get(), mSize * sizeof(T));
                mDir.replace(0, first.get());
                mRetired.push_back(std::move(mChunks[0]));
                mRetiredBytes += mCapacity * sizeof(T);
                mChunks[0] = std::move(first);
            }
            mCapacity = cap;
        }
        while (mCapacity < needed) {
            mChunks.push_back(std::make_unique_for_overwrite<T[]>(kChunk));
            mDir.push_back(mChunks.back().get());
            mCapacity += kChunk;
        }
    }

    ChunkDirectory<T*> mDir;
    std::vector<std::unique_ptr<T[]>> mChunks;   // the writer's, in order
    std::vector<std::unique_ptr<T[]>> mRetired;  // replaced first chunks
    size_t mSize = 0;
    size_t mCapacity = 0;
    size_t mRetiredBytes = 0;
};

}  // namespace db
