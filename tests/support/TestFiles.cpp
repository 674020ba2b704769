/*
 * Helpers for tests that work with files on disk: writing one, searching a tree for some bytes and
 * restoring the current folder. Trouble in writing is reported as a non-fatal test failure, so the
 * calling test goes on.
 */
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>

void writeTestFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return;
    }
    if (f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

CurrentFolderGuard::CurrentFolderGuard() : mSaved(QDir::currentPath()) {}

CurrentFolderGuard::~CurrentFolderGuard() {
    QDir::setCurrent(mSaved);
}

// Reads each file whole and returns its path, which starts with folder as given. Files that cannot
// be opened are passed over, and empty bytes match every file that can be read.
QStringList filesHolding(const QString& folder, const QByteArray& bytes) {
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(bytes))
            found << f.fileName();
    }
    return found;
}
