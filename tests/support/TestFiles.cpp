/*
 * Helpers for files and the current folder in tests; write errors are reported as non-fatal
 * failures, so the calling test carries on.
 */
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

void writeTestFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return;
    }
    // Catches a short write as well as an error, which returns -1.
    if (f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

CurrentFolderGuard::CurrentFolderGuard() : mSaved(QDir::currentPath()) {}

CurrentFolderGuard::~CurrentFolderGuard() {
    QDir::setCurrent(mSaved);
}
