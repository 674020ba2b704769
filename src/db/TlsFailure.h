#pragma once

#include <QString>

namespace db {

// A refused TLS verification in the user's words, from what a driver said
// (libpq, MariaDB's Connector/C): "the server's certificate is not signed by
// the given root certificate" or "the host name does not match"; empty when
// the message is about something else.
QString tlsFailureWords(const QString& driverMessage);

// driverMessage, with the words in front when it is about a refused
// verification; the driver's own message is kept after them.
QString explainTlsFailure(const QString& driverMessage);

}  // namespace db
