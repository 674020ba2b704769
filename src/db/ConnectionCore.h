#pragma once

#include "db/Driver.h"
#include "db/RunMailbox.h"

#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

namespace db {

class SshTunnel;

// What a connection shares with its worker thread: the driver session, the
// lock that serialises driver calls, the cancel flag, the box the answers
// come back in and the worker itself.
struct ConnectionCore {
    ConnectionCore();
    ~ConnectionCore();

    // Runs fn on the worker thread (started on first use), after what is queued.
    void post(std::function<void()> fn);
    // Asks the running driver call to stop; safe from any thread.
    void cancel();
    // Closes the session's link to the server under a hanging call.
    void abandon();
    // Cancels what runs until the worker has let go of the session.
    void waitIdle();
    // Replaces the session (the old one is closed, and its SSH tunnel with
    // it); takes both locks.
    void replaceSession(std::unique_ptr<DriverSession> session);
    // Opens the SSH tunnel the string asks for (ending an earlier one) and
    // returns the string the driver must open: through the tunnel, or params
    // itself when it asks for none. Called with the session lock held.
    ConnectionParams openTunnel(const ConnectionParams& params);

    std::unique_ptr<DriverSession> session;  // used under sessionLock
    // The session's forward, when its string asks for one: opened before the
    // driver connects, ended when the session is. Set under both locks.
    std::unique_ptr<SshTunnel> tunnel;
    // The tunnel's driver checks the TLS certificate's root but not its host
    // name (it can check only the forward's local address). Set with tunnel.
    bool tunnelSkipsTlsHostName = false;
    QRecursiveMutex sessionLock;  // held for the length of a driver call
    QMutex cancelLock;            // guards the session pointer against cancel
    std::atomic<bool> cancelRequested{false};
    // A driver call is under way: only then does a cancel reach the driver,
    // so a repeated cancel never hits an idle session or the next statement.
    std::atomic<bool> callRunning{false};
    // Bytes a result may take in memory before its fetch stops; 0: half of
    // the machine's available memory when the run starts.
    std::atomic<qint64> memoryBudget{0};
    quint64 nextGeneration = 0;  // UI thread only
    RunMailbox mailbox;          // answers of the runs, worker to UI thread

private:
    QThread* mThread = nullptr;
    QObject* mContext = nullptr;  // lives on mThread
};

// Frees a core that a connection gave up (its worker may hang in a driver
// call on a silent server) on a thread of its own, once its worker has
// returned; never blocks the caller.
void ReapCore(std::shared_ptr<ConnectionCore> core);

}  // namespace db
