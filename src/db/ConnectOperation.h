#pragma once

#include "app/AwaitedOperation.h"
#include "db/DbError.h"

#include <QPointer>

class ProgressRunner;

namespace db {

class Connection;

// Opening a connection on its worker, as an operation a progress runner
// waits for; Cancel cancels the connect, Abandon gives it up when the server
// does not answer even that (it fails at once, the connection lost).
class ConnectOperation : public AwaitedOperation {
    Q_OBJECT
public:
    // cn has its connection string set and outlives the operation.
    explicit ConnectOperation(Connection& cn, QObject* parent = nullptr);

    // Starts connecting and returns at once; an unusable connection string
    // (no such provider) raises here.
    void start(const QString& user, const QString& password);
    // Once ended: false when the user cancelled (a cancel wins over every
    // error but an abandon's); raises the connect's error.
    bool finish() const;

    QString message() const override;
    bool done() const override { return mEnded; }
    void cancel() override;
    bool abandonable() const override { return true; }
    void abandon() override;

private:
    QPointer<Connection> mCn;
    bool mEnded = false;
    bool mCancelled = false;
    bool mAbandoned = false;
    ErrorPtr mError;
};

// Opens cn through the runner, which waits for it: false when the user
// cancelled; raises the database error of a failed attempt.
bool OpenAwaited(ProgressRunner& runner, Connection& cn, const QString& user,
                 const QString& password);

}  // namespace db
