// dorvex_bench [case]: runs one benchmark case, or all of them without an
// argument, each in a process of its own (so the peak memory a case prints
// is its own). Each case prints "BENCH <case> ratio=<measured/baseline>
// limit=<target>", or "limit=none" for a figure kept only for comparison.
// The exit code is 1 when a ratio is over its limit (or a case failed to
// run), else 0.
#include "BenchRegistry.h"
#include "ChildRun.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1) {
        for (const BenchCase& c : benchCases()) {
            if (std::strcmp(argv[1], c.name) == 0) {
                c.run(argc, argv);
                return benchOverLimit() ? 1 : 0;
            }
        }
        std::fprintf(stderr, "no benchmark case named %s\n", argv[1]);
        return 2;
    }
    int failed = 0;
    for (const BenchCase& c : benchCases()) {
        if (runBenchCase(c.name) != 0)
            ++failed;
    }
    return failed ? 1 : 0;
}
