#pragma once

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

// Prints the line every case ends with.
inline void printBench(const char* name, double ratio, double limit, const char* extra = "") {
    std::printf("BENCH %s ratio=%.3f limit=%.2f%s%s\n", name, ratio, limit, *extra ? " " : "",
                extra);
    std::fflush(stdout);
}
