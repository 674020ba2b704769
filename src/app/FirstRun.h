#pragma once

#include "app/AppPaths.h"

// The first start of an installed program: when the user has neither a
// settings file nor a Dorvex.ini yet, the sample database installed with the
// program is copied into the user's schema folder and a settings file
// naming it, captioned "Sample", is written, so the first Connect dialog
// lists a database that opens. A portable program gets its sample from
// scripts/first-run.sh instead.
// Returns true when the sample was set up.
bool PrepareFirstRun(const AppPaths& paths);
