// Entry point of the logic tests: no window system, Qt Core only.
#include "TestRunner.h"

int main(int argc, char** argv) {
    return runAllTests(argc, argv,
                       [](int& c, char** v) { return std::make_unique<QCoreApplication>(c, v); });
}
