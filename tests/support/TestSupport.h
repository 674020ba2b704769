#pragma once

#include <QString>
#include <functional>

class QObject;

// Folder of the current test: a fresh temporary folder that the test main
// creates before each test and removes after it. The program's file locations
// (settings, vocabulary, help) point into it for the test's duration.
QString testFolder();

// An object that lives for the current test only: timers and watchers made
// with it as parent or context end with the test instead of firing in the next.
QObject* testScope();

// Path of a file of the read-only sample data kept with the tests (tests/data).
QString testDataPath(const QString& relative);

// Copies a sample file into the test folder (writable) and returns the copy's path.
QString copyTestData(const QString& relative);

// Runs the event loop until pred is true or timeoutMs passed; returns pred().
bool waitUntil(const std::function<bool()>& pred, int timeoutMs = 5000);
