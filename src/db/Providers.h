#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db {

class ConnectionParams;
class DriverSession;

// The provider names this data-access layer offers, as a connection string's
// Provider key names them. Start-up picks the Jet provider from this list.
QStringList ProviderNames();

// Which driver serves a connection string.
enum class DriverKind { Sqlite, Postgres, Odbc, Registered };

// Makes an unopened session.
using SessionFactory = std::function<std::unique_ptr<DriverSession>()>;
// Adds a provider name served by the factory, before the built-in ones (the
// tests' scripted driver registers itself so). Replaces one of the same name;
// an empty factory removes it.
void RegisterProvider(const QString& name, SessionFactory factory);

// The driver for the string's Provider key: "SQLite" and "PostgreSQL" the
// native drivers; "MSDASQL", "SQLOLEDB", "Microsoft.Jet.OLEDB.x" (and no
// provider with a DSN or Driver key) ODBC. Letter case is ignored. Raises an
// AppError naming the available providers when the provider is missing or
// unknown.
DriverKind DriverFor(const ConnectionParams& params);

// The provider name to report as the source of errors ("SQLite", "MSDASQL",
// or the name the string gave).
QString ProviderSourceName(const ConnectionParams& params);

// Creates an unopened session of the right driver, its provider name set.
std::unique_ptr<DriverSession> CreateSession(const ConnectionParams& params);

}  // namespace db
