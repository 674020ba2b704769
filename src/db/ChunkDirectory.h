#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace db {

// The list of a chunked container's chunks, which one thread (the writer)
// grows while other threads read the chunks of values published before.
//
// A list that is full is never grown in place: a larger one is filled and
// then published with release order, and the old one stays allocated, so a
// reader still holding it reads the same entries. A reader loads the current
// list with acquire order on every access. It sees every chunk added before
// the values it reads were published: the writer adds a chunk before it
// writes into it, and publishes a count of values (with release order) only
// after writing them.
//
// The older lists are freed by clear() and dropRetired(), which only the
// writer calls, and only while no other thread reads.
template <typename P>
class ChunkDirectory {
public:
    ChunkDirectory() = default;
    ChunkDirectory(const ChunkDirectory&) = delete;
    ChunkDirectory& operator=(const ChunkDirectory&) = delete;

    // Reader side: the i-th chunk, i below the chunks of published values.
    P at(size_t i) const { return mCurrent.load(std::memory_order_acquire)[i]; }

    // Writer side.
    size_t size() const { return mCount; }
    P writerAt(size_t i) const { return mWriter[i]; }
    void push_back(P chunk) {
        if (mCount == mCapacity)
            publish(std::max<size_t>(8, mCapacity * 2), mCount, nullptr);
        mWriter[mCount++] = chunk;
    }
    // Puts another chunk in place of the i-th (a grown first chunk): a new
    // list is published, so a reader of the old one goes on reading the old
    // chunk, which the caller keeps allocated.
    void replace(size_t i, P chunk) { publish(mCapacity, i, &chunk); }
    void clear() {
        mCurrent.store(nullptr, std::memory_order_relaxed);
        mLists.clear();
        mWriter = nullptr;
        mCount = mCapacity = mListBytes = 0;
    }
    // Frees the lists replaced by newer ones.
    void dropRetired() {
        if (mLists.size() > 1)
            mLists.erase(mLists.begin(), mLists.end() - 1);
        mListBytes = mCapacity * sizeof(P);
    }
    // Bytes allocated, older lists included.
    size_t capacityBytes() const { return mListBytes; }

private:
    // A new list of capacity entries, a copy of the current one, with the
    // entry at index set to *chunk when given.
    void publish(size_t capacity, size_t index, const P* chunk) {
        auto list = std::make_unique<P[]>(capacity);
        std::copy(mWriter, mWriter + mCount, list.get());
        if (chunk)
            list[index] = *chunk;
        mWriter = list.get();
        mCapacity = capacity;
        mListBytes += capacity * sizeof(P);
        mLists.push_back(std::move(list));
        mCurrent.store(mWriter, std::memory_order_release);
    }

    std::atomic<P*> mCurrent{nullptr};
    P* mWriter = nullptr;  // the current list, as the writer sees it
    size_t mCount = 0;
    size_t mCapacity = 0;
    size_t mListBytes = 0;
    std::vector<std::unique_ptr<P[]>> mLists;  // the current list last
};

}  // namespace db
