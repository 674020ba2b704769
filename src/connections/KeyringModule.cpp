// The keyring module: the desktop's keyring (the Secret Service on the
// session D-Bus) reached through QtKeychain. It is a module of its own, opened
// on the first use of the keyring (connections/PasswordKeyring.cpp), so the
// program starts without QtKeychain, Qt's D-Bus library and libdbus.
#include <qt6keychain/keychain.h>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace {

const QString kService = QStringLiteral("Dorvex");
const QString kSecretService = QStringLiteral("org.freedesktop.secrets");
constexpr int kTimeoutMs = 5000;

struct Outcome {
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Runs job to its end (it deletes itself afterwards, even when it outlives
// the wait) and returns what it reported.
template <typename Job>
Outcome run(Job* job) {
    auto outcome = std::make_shared<Outcome>();
    QEventLoop loop;
    job->setAutoDelete(true);
    // Never the plain-text fallback: a password is kept in the keyring or nowhere.
    job->setInsecureFallback(false);
    QObject::connect(job, &QKeychain::Job::finished, &loop, [outcome, &loop](QKeychain::Job* j) {
        outcome->finished = true;
        outcome->error = j->error();
        if (auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(j))
            outcome->text = reader->textData();
        loop.quit();
    });
    QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
    job->start();
    loop.exec();
    return *outcome;
}

}  // namespace

extern "C" Q_DECL_EXPORT bool DorvexKeyringAvailable(QString* why) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (why)
            *why = QStringLiteral(
                "No D-Bus session is running, so there is no system keyring to keep passwords in.");
        return false;
    }
    QDBusConnectionInterface* names = bus.interface();
    if (names && (names->isServiceRegistered(kSecretService).value() ||
                  names->activatableServiceNames().value().contains(kSecretService)))
        return true;
    if (why)
        *why = QStringLiteral(
            "No system keyring (Secret Service) is running, so passwords cannot be remembered.");
    return false;
}

extern "C" Q_DECL_EXPORT bool DorvexKeyringRead(const QString* key, QString* password) {
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(*key);
    const Outcome o = run(job);
    if (!o.finished || o.error != QKeychain::NoError)
        return false;
    *password = o.text;
    return true;
}

extern "C" Q_DECL_EXPORT bool DorvexKeyringWrite(const QString* key, const QString* password) {
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setKey(*key);
    job->setTextData(*password);
    const Outcome o = run(job);
    return o.finished && o.error == QKeychain::NoError;
}

extern "C" Q_DECL_EXPORT bool DorvexKeyringRemove(const QString* key) {
    auto* job = new QKeychain::DeletePasswordJob(kService);
    job->setKey(*key);
    const Outcome o = run(job);
    return o.finished && (o.error == QKeychain::NoError || o.error == QKeychain::EntryNotFound);
}
