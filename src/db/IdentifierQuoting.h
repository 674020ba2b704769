#pragma once

#include "db/QuoteStyle.h"

#include <QString>

namespace db {

// The identifier in the database's quotes, embedded quote characters doubled.
QString quoteIdentifier(const QString& name, QuoteStyle style);

}  // namespace db
