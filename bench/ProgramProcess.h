#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// A program the cases run from outside, in a process group of its own with
// its output to /dev/null; ending it ends the whole group (whatever the
// program started), and it is ended when this object goes.
class ProgramProcess {
public:
    ProgramProcess() = default;
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Starts exe with args (after the program's own name) and exactly the
    // environment env; false with *why set when it cannot be started.
    // *startedAt, when given, is set just before the process is made.
    bool start(const std::string& exe, const std::vector<std::string>& args,
               const std::vector<std::string>& env, std::string* why,
               std::chrono::steady_clock::time_point* startedAt = nullptr);

    pid_t pid() const { return mPid; }

    // True while the program has not ended.
    bool running();

    // Ends the process group and waits for the program; false when a process
    // of the group could not be ended (a fault of the measurement).
    bool end();

    // The program's peak resident memory so far (VmHWM), in KiB; 0 when
    // it cannot be read.
    long peakKib() const;

    // The CPU time the program's threads have used, in clock ticks; -1 when
    // it cannot be read.
    long cpuTicks() const;

private:
    pid_t mPid = 0;
    bool mReaped = false;
};
