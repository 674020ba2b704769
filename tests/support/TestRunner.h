#pragma once

#include <QCoreApplication>

#include <functional>
#include <memory>

// Runs every test of the executable inside the application that makeApp
// creates (QCoreApplication for logic tests, QApplication for window tests),
// with the scripted prompter and a fresh program folder per test.
using TestAppFactory = std::function<std::unique_ptr<QCoreApplication>(int& argc, char** argv)>;
int runAllTests(int argc, char** argv, const TestAppFactory& makeApp);
