#pragma once

#include "db/SqlKeywords.h"

namespace db {

// The reserved words the program keeps for the engines that give none to
// read (or, for MariaDB/MySQL, a server too old to list its own).
const SqlKeywords& odbcReservedKeywords();
const SqlKeywords& sqlServerReservedKeywords();
const SqlKeywords& accessReservedKeywords();
const SqlKeywords& mariaDbReservedKeywords();

}  // namespace db
