#pragma once

#include "db/SqlKeywords.h"

namespace db {

// The reserved words the program keeps for the engines that give none to
// read (or, for MariaDB/MySQL, a server too old to list its own).
const SqlKeywords& odbcReservedKeywords();
const SqlKeywords& sqlServerReservedKeywords();
const SqlKeywords& accessReservedKeywords();
const SqlKeywords& mariaDbReservedKeywords();

// The query that reads PostgreSQL's keywords which a bare name cannot be:
// the reserved words (R) and those that may only name a type or a function
// (T) fail as a bare table or column name, or change its meaning (user is
// current_user); the rest (U, and C: a table or column may be named by one)
// stand bare.
const char* postgresKeywordsQuery();

}  // namespace db
