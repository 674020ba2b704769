#include "db/ConnectionCore.h"

#include "db/SshTunnel.h"

#include <QMutexLocker>

#include <system_error>
#include <thread>

namespace db {

ConnectionCore::ConnectionCore() = default;

ConnectionCore::~ConnectionCore() {
    cancel();
    if (mThread) {
        mThread->quit();
        // Repeat the cancel until the running call has noticed it.
        while (!mThread->wait(100))
            cancel();
        delete mContext;
        delete mThread;
    }
    QMutexLocker lock(&sessionLock);
    replaceSession(nullptr);
}

void ConnectionCore::post(std::function<void()> fn) {
    if (!mThread) {
        mThread = new QThread;
        mThread->setObjectName(QStringLiteral("db-worker"));
        mContext = new QObject;
        mContext->moveToThread(mThread);
        mThread->start();
    }
    QMetaObject::invokeMethod(mContext, std::move(fn), Qt::QueuedConnection);
}

void ConnectionCore::waitIdle() {
    while (!sessionLock.tryLock(100))
        cancel();
    sessionLock.unlock();
}

void ConnectionCore::cancel() {
    cancelRequested = true;
    QMutexLocker lock(&cancelLock);
    if (session && callRunning)
        session->cancel();
}

void ConnectionCore::abandon() {
    QMutexLocker lock(&cancelLock);
    if (session)
        session->abandon();
    // The forward goes too: the hanging call sees its link end at once.
    if (tunnel)
        tunnel->terminate();
}

void ConnectionCore::replaceSession(std::unique_ptr<DriverSession> next) {
    QMutexLocker lock(&sessionLock);
    std::unique_ptr<DriverSession> old;
    std::unique_ptr<SshTunnel> oldTunnel;
    {
        QMutexLocker c(&cancelLock);
        old = std::move(session);
        session = std::move(next);
        oldTunnel = std::move(tunnel);
    }
    if (old)
        old->close();
    // After the driver has said goodbye through it.
    oldTunnel.reset();
}

void ReapCore(std::shared_ptr<ConnectionCore> core) {
    // Held on the heap until the thread has it: should no thread start, the
    // core is kept for the rest of the run rather than waited for here.
    auto* held = new std::shared_ptr<ConnectionCore>(std::move(core));
    try {
        std::thread([held] { delete held; }).detach();
    } catch (const std::system_error&) {
    }
}

}  // namespace db
