/*
 * Keeps the case list in a function-local static, so it exists before the first registrar appends
 * to it.
 */
#include "BenchRegistry.h"

std::vector<BenchCase>& benchCases() {
    static std::vector<BenchCase> cases;
    return cases;
}
