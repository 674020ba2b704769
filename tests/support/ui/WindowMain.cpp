// Entry point of the window tests: a QApplication on the offscreen platform.
#include "TestRunner.h"

#include <QApplication>

int main(int argc, char** argv) {
    return runAllTests(argc, argv, [](int& c, char** v) -> std::unique_ptr<QCoreApplication> {
        return std::make_unique<QApplication>(c, v);
    });
}
