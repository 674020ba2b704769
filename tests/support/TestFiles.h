#pragma once

#include <QByteArray>
#include <QString>

// Writes bytes to a new or replaced file, failing the test when it cannot.
void writeTestFile(const QString& path, const QByteArray& bytes = "x");

// Puts the process's current folder back as it was when the guard was made.
class CurrentFolderGuard {
public:
    CurrentFolderGuard();
    ~CurrentFolderGuard();
    CurrentFolderGuard(const CurrentFolderGuard&) = delete;
    CurrentFolderGuard& operator=(const CurrentFolderGuard&) = delete;

private:
    QString mSaved;
};
