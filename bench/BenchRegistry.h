#pragma once

#include <cstdarg>
#include <cstdio>
#include <vector>

// One benchmark case: a name and a function that measures it and prints its line.
struct BenchCase {
    const char* name;
    void (*run)(int argc, char** argv);
};

std::vector<BenchCase>& benchCases();

// Registers a case at static initialisation: DORVEX_BENCH(name) { ... }.
struct BenchRegistrar {
    BenchRegistrar(const char* name, void (*run)(int, char**)) {
        benchCases().push_back({name, run});
    }
};

#define DORVEX_BENCH(name)                                       \
    static void bench_##name(int argc, char** argv);             \
    static BenchRegistrar registrar_##name(#name, bench_##name); \
    static void bench_##name([[maybe_unused]] int argc, [[maybe_unused]] char** argv)

// Set once a case printed a ratio over its limit, or could not measure: the
// run then exits with 1.
inline bool& benchOverLimit() {
    static bool over = false;
    return over;
}

// Ends a case that could not measure: says why, and the run exits with 1.
inline void failBench(const char* name, const char* why) {
    benchOverLimit() = true;
    std::fprintf(stderr, "%s: %s\n", name, why);
    std::fflush(stderr);
}

// As failBench, the reason formatted as printf formats.
[[gnu::format(printf, 2, 3)]] inline void failBenchf(const char* name, const char* format, ...) {
    char why[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(why, sizeof why, format, args);
    va_end(args);
    failBench(name, why);
}

// Prints the line of a figure kept for comparison, which has no limit of its
// own.
inline void printBenchFigure(const char* name, double ratio, const char* extra = "") {
    std::printf("BENCH %s ratio=%.3f limit=none%s%s\n", name, ratio, *extra ? " " : "", extra);
    std::fflush(stdout);
}

// Prints the line every case ends with.
inline void printBench(const char* name, double ratio, double limit, const char* extra = "") {
    if (!(ratio <= limit))
        benchOverLimit() = true;
    std::printf("BENCH %s ratio=%.3f limit=%.2f%s%s\n", name, ratio, limit, *extra ? " " : "",
                extra);
    std::fflush(stdout);
}
