#pragma once

#include <QStringList>

namespace db {

// The provider names this data-access layer offers, as a connection string's
// Provider key names them. Start-up picks the Jet provider from this list.
QStringList ProviderNames();

}  // namespace db
