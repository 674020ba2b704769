#include "connections/PasswordKeyring.h"

#include "connections/ConnectionString.h"

#include <qt6keychain/keychain.h>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QSet>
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

namespace PasswordKeyring {

bool available(QString* why) {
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

QString entryKey(const QString& caption, const QString& cnStr) {
    // A caption cannot hold a line break, so the two parts stay apart.
    return caption + QLatin1Char('\n') + StripCnStrPasswords(cnStr);
}

std::optional<QString> read(const QString& caption, const QString& cnStr) {
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(entryKey(caption, cnStr));
    const Outcome o = run(job);
    if (!o.finished || o.error != QKeychain::NoError)
        return std::nullopt;
    return o.text;
}

bool write(const QString& caption, const QString& cnStr, const QString& password) {
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setKey(entryKey(caption, cnStr));
    job->setTextData(password);
    const Outcome o = run(job);
    return o.finished && o.error == QKeychain::NoError;
}

bool remove(const QString& caption, const QString& cnStr) {
    auto* job = new QKeychain::DeletePasswordJob(kService);
    job->setKey(entryKey(caption, cnStr));
    const Outcome o = run(job);
    return o.finished && (o.error == QKeychain::NoError || o.error == QKeychain::EntryNotFound);
}

void forgetRemoved(const QList<SavedConnection>& before, const QList<SavedConnection>& after) {
    QSet<QString> kept;
    for (const SavedConnection& c : after)
        kept.insert(entryKey(c.caption, c.connectionString));
    for (const SavedConnection& c : before)
        if (!kept.contains(entryKey(c.caption, c.connectionString)))
            remove(c.caption, c.connectionString);
}

}  // namespace PasswordKeyring
