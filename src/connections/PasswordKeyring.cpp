/*
 * Stores, reads and removes connection passwords through functions looked up by name in a
 * separately loaded module. A connection can have two entries, one for its password and one for
 * the secret pieces of its string; both names are built from the caption and the string without
 * its passwords. A function that cannot be loaded gives the same outcome as a failed call: false,
 * no password, or the string unchanged.
 */
#include "connections/PasswordKeyring.h"

#include "connections/ConnectionString.h"
#include "db/DriverModule.h"

#include <QSet>

namespace {

// The keyring lives in a module of its own (connections/KeyringModule.cpp),
// opened on first use like the database drivers.
template <typename Function>
Function keyringFunction(const char* name, QString* failure) {
    // The cast checks nothing: Function must match the signature the module exports under this
    // name, or calling the result is undefined behaviour.
    return reinterpret_cast<Function>(
        db::ModuleFunction(QStringLiteral(DORVEX_KEYRING_MODULE), name, failure));
}

using AvailableFunction = bool (*)(QString* why);
using ReadFunction = bool (*)(const QString* key, QString* password);
using WriteFunction = bool (*)(const QString* key, const QString* password);
using RemoveFunction = bool (*)(const QString* key);

bool removeEntry(const QString& key) {
    QString failure;
    const auto function = keyringFunction<RemoveFunction>("DorvexKeyringRemove", &failure);
    return function && function(&key);
}

}  // namespace

namespace PasswordKeyring {

namespace {

// The entry of a connection's secret pieces, beside its password's.
QString secretsKey(const QString& caption, const QString& cnStr) {
    // The prefix keeps this name apart from the password's entry. Changing its text would leave
    // entries already stored out of reach.
    return QStringLiteral("secret pieces\n") + entryKey(caption, cnStr);
}

}  // namespace

bool available(QString* why) {
    QString failure;
    const auto function = keyringFunction<AvailableFunction>("DorvexKeyringAvailable", &failure);
    if (!function) {
        if (why)
            *why = QStringLiteral("The keyring support could not be loaded: ") + failure;
        return false;
    }
    return function(why);
}

QString entryKey(const QString& caption, const QString& cnStr) {
    // A caption cannot hold a line break, so the two parts stay apart.
    return caption + QLatin1Char('\n') + StripCnStrPasswords(cnStr);
}

std::optional<QString> read(const QString& caption, const QString& cnStr) {
    QString failure;
    const auto function = keyringFunction<ReadFunction>("DorvexKeyringRead", &failure);
    const QString key = entryKey(caption, cnStr);
    QString password;
    if (!function || !function(&key, &password))
        return std::nullopt;
    return password;
}

bool write(const QString& caption, const QString& cnStr, const QString& password) {
    QString failure;
    const auto function = keyringFunction<WriteFunction>("DorvexKeyringWrite", &failure);
    const QString key = entryKey(caption, cnStr);
    if (!function || !function(&key, &password))
        return false;
    // The password is already stored here, so a false from the steps below can mean that only the
    // secret pieces failed.
    const QString secrets = CnStrSecretPieces(cnStr);
    // Without pieces, those of an earlier write are removed, or withSecrets() would put an
    // outdated pass phrase back.
    if (secrets.isEmpty())
        return removeEntry(secretsKey(caption, cnStr));
    const QString pieces = secretsKey(caption, cnStr);
    return function(&pieces, &secrets);
}

QString withSecrets(const QString& caption, const QString& cnStr) {
    QString failure;
    const auto function = keyringFunction<ReadFunction>("DorvexKeyringRead", &failure);
    const QString key = secretsKey(caption, cnStr);
    QString secrets;
    if (!function || !function(&key, &secrets))
        return cnStr;
    return AddCnStrSecretPieces(cnStr, secrets);
}

bool remove(const QString& caption, const QString& cnStr) {
    // Done in a statement of its own so that both removals are tried; joined directly by &&, a
    // failure of the first would skip the second.
    const bool secrets = removeEntry(secretsKey(caption, cnStr));
    return removeEntry(entryKey(caption, cnStr)) && secrets;
}

void forgetRemoved(const QList<SavedConnection>& before, const QList<SavedConnection>& after) {
    // Compared by entry name, so a new colour or group keeps the password, while a caption changed
    // from "a" to "b" drops the entry of "a". When one of two rows with the same caption and
    // string goes, the entry stays for the other.
    QSet<QString> kept;
    for (const SavedConnection& c : after)
        kept.insert(entryKey(c.caption, c.connectionString));
    for (const SavedConnection& c : before)
        if (!kept.contains(entryKey(c.caption, c.connectionString)))
            remove(c.caption, c.connectionString);
}

}  // namespace PasswordKeyring
