#pragma once

#include <string>
#include <vector>

// Runs this benchmark executable again with the given arguments (no shell)
// and returns what it printed; a case measures its memory in a process of
// its own this way. Empty when the child could not run or failed.
std::string runBenchChild(const std::vector<std::string>& args);

// Runs one case in a process of its own, its output going where this
// process's goes; returns its exit code (-1 when it could not run).
int runBenchCase(const char* name);

// Resident memory of this process now, in KiB.
long currentRssKib();
