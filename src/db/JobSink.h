#pragma once

#include "db/ResultSink.h"

#include <QElapsedTimer>
#include <functional>
#include <memory>

namespace db {

struct ConnectionCore;
struct RecordData;

// The sink the connection hands to its driver: it makes the record storage
// when a result begins, counts rows, sends progress at most every 100 ms and
// answers whether the user cancelled. It also stops the fetch before the
// records outgrow the memory budget: a result too large for the machine would
// otherwise end in an allocation failure half-way through the driver's read.
class JobSink : public ResultSink {
public:
    using BeginFn = std::function<void(const std::shared_ptr<RecordData>&)>;
    using ProgressFn = std::function<void(qint64)>;

    JobSink(ConnectionCore& core, BeginFn onBegin, ProgressFn onProgress);

    ColumnStore& beginRows(const ResultShape& shape) override;
    bool rowFetched() override;
    bool cancelRequested() const override;

    const std::shared_ptr<RecordData>& data() const { return mData; }
    // The fetch was stopped because the records reached the memory budget.
    bool overBudget() const { return mOverBudget; }
    qint64 memoryBudget() const { return mBudget; }
    qint64 rows() const { return mRows; }

    // Half of the memory the system says is available (MemAvailable), or
    // 1 GB when it does not tell.
    static qint64 machineBudget();

private:
    void progress();

    ConnectionCore& mCore;
    BeginFn mOnBegin;
    ProgressFn mOnProgress;
    std::shared_ptr<RecordData> mData;
    qint64 mRows = 0;
    qint64 mBudget = 0;
    bool mOverBudget = false;
    QElapsedTimer mSinceProgress;
};

}  // namespace db
