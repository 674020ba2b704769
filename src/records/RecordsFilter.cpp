/*
 * Searches the rows of a recordset for a text and returns one flag a row, false for deleted rows.
 * The text and mask of each search are kept so that the next one can skip rows already ruled out;
 * an empty text clears both.
 */
#include "records/RecordsFilter.h"

#include "db/ColumnStore.h"
#include "db/RecordData.h"
#include "db/Recordset.h"
#include "records/CellMatch.h"

#include <algorithm>
#include <thread>

namespace {

// Rows searched per thread at least: below that a thread costs more than it saves.
constexpr qint64 kSliceRows = 65536;

}  // namespace

void RecordsFilter::reset() {
    mText.clear();
    mKeep.reset();
}

std::shared_ptr<const std::vector<bool>> RecordsFilter::apply(const db::Recordset& rs,
                                                              const QString& text) {
    if (text.isEmpty()) {
        reset();
        return nullptr;
    }
    const db::RecordData* data = rs.recordData().get();
    const qint64 rows = data ? data->store.rowCount() : 0;
    // A row that does not show "ab" cannot show "abc" or "cab" either, so the last mask rules it
    // out without reading its cells.
    const std::vector<bool>* within =
        mKeep && !mText.isEmpty() && text.contains(mText, Qt::CaseInsensitive) ? mKeep.get()
                                                                               : nullptr;
    const CellMatch match(text);
    const int columns = rs.fieldCount();
    // Without edits every cell is as fetched: the store alone is read.
    const db::ColumnStore* stored = rs.hasEdits() ? nullptr : &data->store;
    // One flag a row, as bytes: threads write their own slices of them.
    std::vector<char> keep(static_cast<size_t>(rows), 0);
    auto search = [&](qint64 from, qint64 to) {
        for (qint64 r = from; r < to; ++r) {
            if (data->isDeleted(r))
                continue;
            if (within && r < static_cast<qint64>(within->size()) && !(*within)[size_t(r)])
                continue;
            for (int c = 0; c < columns; ++c)
                if (stored ? match.matchesStored(*stored, r, c) : match.matches(rs, r, c)) {
                    keep[static_cast<size_t>(r)] = 1;
                    break;
                }
        }
    };
    // Under 131072 rows one thread does it all; 200000 rows take three if the processor has them.
    // The lower bound of 1 also covers hardware_concurrency returning 0 when it cannot tell.
    const qint64 threads = std::clamp<qint64>(
        std::min<qint64>(rows / kSliceRows, std::thread::hardware_concurrency()), 1, 8);
    std::vector<std::thread> workers;
    // Rounded up so that no row is left over: 200000 rows on three threads give slices of 66667,
    // 66667 and 66666.
    const qint64 slice = (rows + threads - 1) / threads;
    for (qint64 t = 1; t < threads; ++t)
        workers.emplace_back(search, t * slice, std::min(rows, (t + 1) * slice));
    search(0, std::min(rows, slice));
    for (std::thread& w : workers)
        w.join();

    // Packed only after the join, because neighbouring flags of a vector<bool> can share a word
    // and two threads must not write it at once.
    auto mask = std::make_shared<std::vector<bool>>(static_cast<size_t>(rows));
    for (qint64 r = 0; r < rows; ++r)
        (*mask)[static_cast<size_t>(r)] = keep[static_cast<size_t>(r)] != 0;
    mText = text;
    mKeep = mask;
    return mask;
}
