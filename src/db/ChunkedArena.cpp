/*
 * Packs cells end to end into slots and returns running end offsets, which cell() turns back into
 * views. Small cells share the current slot, while a larger one opens new slots in one buffer.
 * mPos is where the next cell may start and mLastEnd is where the last one ended.
 */
#include "db/ChunkedArena.h"

#include <algorithm>
#include <cstring>

namespace db {

char* ChunkedArena::newBuffer(quint64 bytes) {
    mBuffers.push_back(std::make_unique_for_overwrite<char[]>(bytes));
    mBytes += static_cast<qint64>(bytes);
    return mBuffers.back().get();
}

void ChunkedArena::dropRetired() {
    mBytes -= mRetiredBytes;
    mRetiredBytes = 0;
    mRetired.clear();
    mSlots.dropRetired();
}

quint64 ChunkedArena::append(const char* data, qsizetype size) {
    if (size <= 0)
        return mLastEnd;
    const quint64 len = static_cast<quint64>(size);
    const quint64 slot = mPos / kSlot;
    const quint64 offset = mPos % kSlot;
    const bool inFirst = slot == 0 && mSlots.size() <= 1 && offset + len <= kSlot;
    if (inFirst && offset + len > mFirstCapacity) {
        // The first slot doubles until it is whole.
        const quint64 capacity =
            std::min(kSlot, std::max({offset + len, mFirstCapacity * 2, quint64(4096)}));
        char* grown = newBuffer(capacity);
        if (mSlots.size() != 0) {
            // The old slot stays for readers still holding it.
            std::memcpy(grown, mSlots.writerAt(0), offset);
            // newBuffer() has already put the grown buffer at the back, so the front is still the
            // old slot, and erasing it makes the grown one first.
            mRetired.push_back(std::move(mBuffers.front()));
            mRetiredBytes += static_cast<qint64>(mFirstCapacity);
            mBuffers.erase(mBuffers.begin());
            mSlots.replace(0, grown);
        } else {
            mSlots.push_back(grown);
        }
        mFirstCapacity = capacity;
    }
    if (slot < mSlots.size() && offset + len <= (slot == 0 ? mFirstCapacity : kSlot)) {
        std::memcpy(mSlots.writerAt(slot) + offset, data, len);
        mPos += len;
        mLastEnd = mPos;
        return mLastEnd;
    }
    // The next slot, or as many as a large cell needs.
    const quint64 first = mSlots.size();
    const quint64 spanned = (len + kSlot - 1) / kSlot;
    char* buffer = newBuffer(std::max(len, kSlot));
    for (quint64 i = 0; i < spanned; ++i)
        mSlots.push_back(buffer + i * kSlot);
    if (first == 0)
        mFirstCapacity = kSlot;
    std::memcpy(buffer, data, len);
    // With one slot in use, a 600 KiB cell takes slots 1 to 3, ends at 856 KiB and moves mPos to
    // 1024 KiB. cell() finds the next cell there by rounding its predecessor's end up to a slot
    // boundary.
    mLastEnd = first * kSlot + len;
    // A large cell's last slot is its own.
    mPos = spanned > 1 ? (first + spanned) * kSlot : mLastEnd;
    return mLastEnd;
}

}  // namespace db
