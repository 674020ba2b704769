// dorvex_bench [case]: runs one benchmark case, or all of them without an
// argument. Each case prints "BENCH <case> ratio=<measured/baseline> limit=<target>".
// The exit code is 0 whatever the ratios: benchmarks measure, they do not fail.
#include "BenchRegistry.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const char* only = argc > 1 ? argv[1] : nullptr;
    int ran = 0;
    for (const BenchCase& c : benchCases()) {
        if (only && std::strcmp(only, c.name) != 0)
            continue;
        c.run(argc, argv);
        ++ran;
    }
    if (ran == 0)
        std::fprintf(stderr, "no benchmark case named %s\n", only ? only : "");
    return 0;
}
