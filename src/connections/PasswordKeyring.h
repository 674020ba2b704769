#pragma once

#include "connections/SavedConnection.h"

#include <QList>
#include <QString>

#include <optional>

// Passwords of saved connections kept in the desktop's keyring (the Secret
// Service on the session D-Bus, through QtKeychain), never in a file of the
// program. An entry belongs to a saved connection's caption and connection
// string (without its password pieces). Every call waits for the keyring's
// answer, at most a few seconds; a keyring that does not answer counts as no
// keyring.
namespace PasswordKeyring {

// Whether a keyring service runs (or can be started) on the session bus;
// otherwise false with the reason, for the user, in *why.
bool available(QString* why = nullptr);

// The account name of the entry for a caption and connection string.
QString entryKey(const QString& caption, const QString& cnStr);

// The password remembered for the connection; none when there is none or no
// keyring answers.
std::optional<QString> read(const QString& caption, const QString& cnStr);
// Remembers password for the connection, replacing an earlier one, and the
// secret pieces of cnStr itself (a key's pass phrase), which no file keeps.
bool write(const QString& caption, const QString& cnStr, const QString& password);
// cnStr with the secret pieces remembered for the connection put back.
QString withSecrets(const QString& caption, const QString& cnStr);
// Forgets the connection's password and secret pieces; true also when there
// were none.
bool remove(const QString& caption, const QString& cnStr);

// After the saved connections changed from before to after (a rewrite of the
// settings file): forgets the passwords of the entries no longer saved, so a
// removed or renamed connection leaves nothing behind in the keyring.
void forgetRemoved(const QList<SavedConnection>& before, const QList<SavedConnection>& after);

}  // namespace PasswordKeyring
