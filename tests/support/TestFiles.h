#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Writes bytes to a new or replaced file, failing the test when it cannot.
void writeTestFile(const QString& path, const QByteArray& bytes = "x");

// Every file under folder (hidden ones and subfolders too) that holds bytes:
// where a secret must not have gone.
QStringList filesHolding(const QString& folder, const QByteArray& bytes);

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
