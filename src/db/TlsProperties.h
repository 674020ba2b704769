#pragma once

#include <QString>

namespace db {

class Properties;

// The connection properties that say how the connection is protected:
// "Encrypted" ("Yes" or "No"), and when it is, "TLS Protocol" (TLSv1.3, ...)
// and "TLS Cipher" as the driver names them.
void setTlsProperties(Properties& properties, bool encrypted, const QString& protocol,
                      const QString& cipher);

inline constexpr const char* kEncryptedProperty = "Encrypted";
inline constexpr const char* kTlsProtocolProperty = "TLS Protocol";
inline constexpr const char* kTlsCipherProperty = "TLS Cipher";
// Through an SSH tunnel, where the driver cannot check the certificate's
// host name: says so rather than let "Encrypted" suggest it was.
inline constexpr const char* kTlsHostNameProperty = "TLS Host Name";

}  // namespace db
