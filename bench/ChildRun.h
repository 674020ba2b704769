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

// Runs a program (found on PATH, no shell) with extra environment entries
// ("NAME=value"), its output to /dev/null when quiet, and waits for it.
// Returns its peak resident memory in KiB, and its wall time in *secs; -1
// when it could not run or failed.
long runProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                bool quiet, double* secs = nullptr);

// Runs a program (found on PATH, no shell) and returns how many bytes it
// wrote to its standard output; -1 when it could not run or failed.
long long programOutputBytes(const std::vector<std::string>& args);

// This benchmark executable's path (empty when the system cannot say), and
// its folder, the build's bin folder with the programs the cases time ("."
// when unknown).
std::string benchExecutablePath();
std::string benchBinFolder();

// Resident memory of this process now, in KiB.
long currentRssKib();
