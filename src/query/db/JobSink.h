#pragma once

#include "query/db/ResultSink.h"

#include <QElapsedTimer>
#include <functional>
#include <memory>

namespace db {

struct ConnectionCore;
struct RecordData;

// The sink the connection hands to its driver: it makes the record storage
// when a result begins, counts rows, sends progress at most every 100 ms and
// answers whether the user cancelled.
class JobSink : public ResultSink {
public:
    using BeginFn = std::function<void(const std::shared_ptr<RecordData>&)>;
    using ProgressFn = std::function<void(qint64)>;

    JobSink(ConnectionCore& core, BeginFn onBegin, ProgressFn onProgress);

    ColumnStore& beginRows(const ResultShape& shape) override;
    bool rowFetched() override;
    bool cancelRequested() const override;

    const std::shared_ptr<RecordData>& data() const { return mData; }

private:
    void progress();

    ConnectionCore& mCore;
    BeginFn mOnBegin;
    ProgressFn mOnProgress;
    std::shared_ptr<RecordData> mData;
    qint64 mRows = 0;
    QElapsedTimer mSinceProgress;
};

}  // namespace db
