#pragma once

#include "tags/TagKind.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QuerySession;

// How one connection's part of a run on every connection ended (or stands).
struct FanOutOutcome {
    enum class Status { Waiting, Running, Records, Affected, Completed, Cancelled, Error };
    Status status = Status::Waiting;
    qint64 recordCount = -1;      // records returned, -1 when none
    qint64 recordsAffected = -2;  // -2 when the database reported no count
    qint64 elapsedMs = 0;
    QString error;  // the first error message

    bool ended() const { return status != Status::Waiting && status != Status::Running; }
    bool ok() const {
        return status == Status::Records || status == Status::Affected ||
               status == Status::Completed;
    }
};

// The status as the outcome window lists it: "running", "records", ...
QString FanOutStatusText(FanOutOutcome::Status status);
// Every status, in the order the outcome window offers them to filter by.
QList<FanOutOutcome::Status> FanOutStatuses();

// One SQL text run on a set of sessions at the same time, each on its own
// connection's worker, without any dialog. prepare() substitutes the tags of
// each session (a session whose substitution fails is an error and does not
// run); start() starts every other one and returns at once; outcomeChanged
// reports each as it ends, finished once all have. cancel() cancels every run
// still going.
class FanOutRun : public QObject {
    Q_OBJECT
public:
    struct Target {
        QuerySession* session = nullptr;
        QString caption;
    };
    struct Totals {
        int ok = 0;
        int failed = 0;
        int cancelled = 0;
        int going = 0;         // waiting or running still
        qint64 records = 0;    // records returned, added up
        qint64 affected = 0;   // rows the statements changed, added up
        qint64 slowestMs = 0;  // the longest individual time
        qint64 wallMs = 0;     // from start() to the last run's end (or now)
        qint64 sumMs = 0;      // the individual times added up
    };

    explicit FanOutRun(const QList<Target>& targets, QObject* parent = nullptr);

    int count() const { return int(mParts.size()); }
    const QString& caption(int index) const { return mParts[size_t(index)].caption; }
    QuerySession* session(int index) const { return mParts[size_t(index)].session; }
    const FanOutOutcome& outcome(int index) const { return mParts[size_t(index)].outcome; }
    // The text each session will run (empty for one whose substitution failed).
    const QString& executed(int index) const { return mParts[size_t(index)].executed; }

    // Substitutes the tags of sql for every session.
    void prepare(const QString& sql);
    // Starts every prepared session; finished follows at once when none is left.
    void start();
    // Cancels every run still going; each still reports its end. Many are
    // cancelled over a few turns of the event loop, the first at once.
    void cancel();
    // Gives up every run still going (their servers answer not even the
    // cancel): each ends at once with its connection lost.
    void abandon();
    bool isFinished() const { return mStarted && mPending == 0; }
    // Started and not yet finished.
    bool isGoing() const { return mStarted && mPending > 0; }
    Totals totals() const;

signals:
    void outcomeChanged(int index);
    void finished();

private:
    struct Part {
        QPointer<QuerySession> session;
        QString caption;
        QString tagged;
        QString executed;
        TagKind kinds = 0;
        FanOutOutcome outcome;
    };

    void cancelSome();
    void partEnded(size_t index);
    void settle(size_t index, FanOutOutcome::Status status, const QString& error);

    std::vector<Part> mParts;
    QElapsedTimer mWall;
    qint64 mWallMs = -1;  // set when the last run ended
    int mPending = 0;
    bool mStarted = false;
    bool mStarting = false;  // start() is still starting the runs
    size_t mCancelFrom = 0;  // the next part cancel() has yet to reach
    static constexpr int kCancelSliceMs = 2;
    static constexpr int kCancelsPerTurn = 8;
};
