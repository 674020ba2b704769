/*
 * Decides where the program's files live and builds their full names. forProgram chooses between
 * the portable layout, with everything in the program's folder, and the per-user XDG folders; the
 * file name methods then only append to the folders stored by that choice. createFolders makes the
 * per-user folders and must have run before anything is written to them on a fresh account.
 */
#include "app/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString withoutTrailingSlash(QString folder) {
    // The size check keeps the root: "/opt/app//" becomes "/opt/app", but "/" stays "/".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// An XDG base folder: the variable when it holds an absolute path, otherwise
// the fallback under HOME (the base-directory rules ignore relative paths).
QString xdgFolder(const QProcessEnvironment& env, const QString& variable,
                  const QString& fallbackUnderHome) {
    const QString value = env.value(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return withoutTrailingSlash(value);
    // With HOME=/home/u and the fallback ".config" the result is "/home/u/.config"; homePath
    // stands in when env has no HOME.
    QString home = env.value(QStringLiteral("HOME"));
    if (home.isEmpty())
        home = QDir::homePath();
    return withoutTrailingSlash(home) + QLatin1Char('/') + fallbackUnderHome;
}

bool makePrivateFolder(const QString& folder) {
    // A folder that already exists keeps the permissions it has.
    if (QFileInfo(folder).isDir())
        return true;
    if (!QDir().mkpath(folder))
        return false;
    // mkpath makes missing parents as well, but only the last folder is narrowed to its owner.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

}  // namespace

AppPaths AppPaths::portable(const QString& folder) {
    AppPaths p;
    p.mPortable = true;
    p.mProgram = withoutTrailingSlash(folder);
    p.mConfig = p.mProgram;
    p.mData = p.mProgram;
    p.mHelp = p.mProgram + QStringLiteral("/Dorvex.help");
    return p;
}

QString AppPaths::installedDataFolder(const QString& programFolder) {
    // The macro is a string literal joined to "/" at compile time. cleanPath resolves any ".." in
    // it: "/usr/bin" with "../share/x" would give "/usr/share/x".
    return QDir::cleanPath(withoutTrailingSlash(programFolder) +
                           QStringLiteral("/" DORVEX_DATA_FROM_BIN));
}

AppPaths AppPaths::forProgram(const QString& programFolder, const QProcessEnvironment& env) {
    const QString installed = installedDataFolder(programFolder);
    const bool inInstalledTree = QFileInfo(installed + QStringLiteral("/help")).isDir();
    // Root may write anywhere, so an installed tree is told by its layout
    // rather than by the folder's permissions alone.
    if (!inInstalledTree && QFileInfo(programFolder).isWritable())
        return portable(programFolder);
    AppPaths p;
    p.mPortable = false;
    p.mProgram = withoutTrailingSlash(programFolder);
    p.mConfig = xdgFolder(env, QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral(".config")) +
                QStringLiteral("/Dorvex");
    p.mData = xdgFolder(env, QStringLiteral("XDG_DATA_HOME"), QStringLiteral(".local/share")) +
              QStringLiteral("/Dorvex");
    p.mHelp = installed + QStringLiteral("/help");
    return p;
}

QString AppPaths::settingsFile() const {
    return mConfig + QStringLiteral("/Dorvex.ini.xml");
}

QString AppPaths::legacySettingsFile() const {
    return mConfig + QStringLiteral("/Dorvex.ini");
}

QString AppPaths::vocabularyFile() const {
    return mConfig + QStringLiteral("/Dorvex.vocab.txt");
}

QString AppPaths::helpFolder() const {
    return mHelp;
}

QString AppPaths::sampleDatabase() const {
    return mData + QStringLiteral("/DorvexSample.db");
}

bool AppPaths::createFolders() const {
    if (mPortable)
        return true;
    // Both calls run before the results are combined, so a failure of the first does not keep the
    // second folder from being made.
    const bool config = makePrivateFolder(mConfig);
    const bool data = makePrivateFolder(mData);
    return config && data;
}
