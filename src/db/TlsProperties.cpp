/*
 * Records in a connection's properties whether it is encrypted, and with which protocol and
 * cipher.
 */
#include "db/TlsProperties.h"

#include "db/Properties.h"

namespace db {

void setTlsProperties(Properties& properties, bool encrypted, const QString& protocol,
                      const QString& cipher) {
    properties.set(QString::fromLatin1(kEncryptedProperty),
                   encrypted ? QStringLiteral("Yes") : QStringLiteral("No"));
    // Protocol and cipher go unread here, so callers may pass empty strings.
    if (!encrypted)
        return;
    properties.set(QString::fromLatin1(kTlsProtocolProperty), protocol);
    properties.set(QString::fromLatin1(kTlsCipherProperty), cipher);
}

}  // namespace db
