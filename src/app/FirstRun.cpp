#include "app/FirstRun.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    QSaveFile ini(paths.legacySettingsFile());
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    ini.write(QStringLiteral("Provider=SQLite;Data Source=%1\n").arg(target).toUtf8());
    return ini.commit();
}
