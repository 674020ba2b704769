#pragma once

#include <QString>

class ProgressRunner;

// Test Connection of the Data Link dialog: opens a connection with the
// string behind the progress runner and closes it again.
class ConnectionTest {
public:
    explicit ConnectionTest(ProgressRunner& runner) : mRunner(runner) {}

    // True when the connection opened; false when the user cancelled (a
    // cancelled test is no failure). Raises the error of a failed attempt,
    // and of an unusable connection string.
    bool run(const QString& connectionString);

private:
    ProgressRunner& mRunner;
};
