#include "app/FirstRun.h"

#include "app/AppError.h"
#include "app/AtomicSave.h"

#include <QFile>
#include <QFileInfo>

bool PrepareFirstRun(const AppPaths& paths) {
    if (paths.isPortable())
        return false;
    if (QFileInfo::exists(paths.settingsFile()) || QFileInfo::exists(paths.legacySettingsFile()))
        return false;
    const QString source =
        AppPaths::installedDataFolder(paths.programFolder()) + QStringLiteral("/DorvexSample.db");
    const QString target = paths.sampleDatabase();
    // A ';' would end the connection string's Data Source early.
    if (!QFileInfo::exists(source) || target.contains(QLatin1Char(';')))
        return false;
    if (!QFileInfo::exists(target)) {
        if (!QFile::copy(source, target))
            return false;
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    // Whole or not at all: a line cut short would be imported as a connection.
    try {
        SaveFileAtomically(paths.legacySettingsFile(),
                           QStringLiteral("Provider=SQLite;Data Source=%1\n").arg(target).toUtf8(),
                           NewFileAccess::OwnerOnly);
    } catch (const AppError&) {
        return false;
    }
    return true;
}
