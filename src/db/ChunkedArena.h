#pragma once

#include "db/ChunkDirectory.h"

#include <QByteArrayView>
#include <QtGlobal>
#include <memory>
#include <vector>

namespace db {

// The bytes of a column's texts and binary values, one cell after another,
// in slots of 256 KiB that are never moved once full (the first slot grows
// by doubling, so a short result stays small). A cell never spans two
// slots: one that does not fit in the rest of a slot starts the next one,
// and a cell larger than a slot gets a buffer of its own that spans as many
// slots as it needs.
//
// A cell is known by its end offset (what append() returns) and the end
// offset of the cell before it: offsets run on across slots, so the arena
// needs no begin offset per cell.
//
// One thread appends while others may read the cells published to them: a
// grown first slot and a full slot list are replaced by copies, and the old
// ones stay allocated until dropRetired(), which the appending thread calls
// once no other thread reads (see ChunkDirectory).
class ChunkedArena {
public:
    ChunkedArena() = default;
    ChunkedArena(const ChunkedArena&) = delete;
    ChunkedArena& operator=(const ChunkedArena&) = delete;

    static constexpr quint64 kSlot = quint64(256) << 10;

    // Appends a cell and returns its end offset.
    quint64 append(const char* data, qsizetype len);
    // The end offset of the last cell (that of an empty cell appended now).
    quint64 end() const { return mLastEnd; }
    // The cell that ends at end after a cell that ends at previousEnd.
    QByteArrayView cell(quint64 previousEnd, quint64 end) const {
        if (end == previousEnd)
            return QByteArrayView("", 0);
        quint64 begin = previousEnd;
        if (previousEnd / kSlot != (end - 1) / kSlot)
            begin = (previousEnd + kSlot - 1) / kSlot * kSlot;  // it started the next slot
        return QByteArrayView(mSlots.at(begin / kSlot) + begin % kSlot,
                              static_cast<qsizetype>(end - begin));
    }
    // Frees the first slots and slot lists that newer ones replaced.
    void dropRetired();
    // Bytes allocated, replaced ones still kept included.
    qint64 capacityBytes() const { return mBytes + static_cast<qint64>(mSlots.capacityBytes()); }

private:
    char* newBuffer(quint64 bytes);

    std::vector<std::unique_ptr<char[]>> mBuffers;
    std::vector<std::unique_ptr<char[]>> mRetired;  // replaced first slots
    qint64 mRetiredBytes = 0;
    ChunkDirectory<char*> mSlots;  // where each slot's offsets start
    quint64 mPos = 0;              // where the next cell may start
    quint64 mLastEnd = 0;
    quint64 mFirstCapacity = 0;  // bytes of the first slot while it grows
    qint64 mBytes = 0;
};

}  // namespace db
