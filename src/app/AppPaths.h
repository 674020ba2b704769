#pragma once

#include <QProcessEnvironment>
#include <QString>

// Where the program's files live. A program whose own folder is writable (the
// build folder, a portable copy) keeps every file next to its executable. An
// installed program (its executable in a bin/ folder beside share/dorvex/, or
// in a folder it cannot write) keeps them where Linux keeps a user's files:
// the settings, the old Dorvex.ini and the vocabulary under
// $XDG_CONFIG_HOME/Dorvex, the schema files and the sample database under
// $XDG_DATA_HOME/Dorvex, and reads its help from share/dorvex/help.
class AppPaths {
public:
    AppPaths() = default;

    // Every file next to the executable in folder.
    static AppPaths portable(const QString& folder);
    // The locations for a program whose executable is in programFolder, with
    // the XDG variables (and HOME) of env.
    static AppPaths forProgram(
        const QString& programFolder,
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());
    // The files an installed program reads: its help and sample database.
    static QString installedDataFolder(const QString& programFolder);

    bool isPortable() const { return mPortable; }
    const QString& programFolder() const { return mProgram; }
    // Folder of the settings, the old settings file and the vocabulary.
    const QString& configFolder() const { return mConfig; }
    // Folder of the schema files and the sample database.
    const QString& schemaFolder() const { return mData; }

    QString settingsFile() const;        // Dorvex.ini.xml
    QString legacySettingsFile() const;  // Dorvex.ini
    QString vocabularyFile() const;      // Dorvex.vocab.txt
    QString helpFolder() const;          // the help pages
    QString sampleDatabase() const;      // DorvexSample.db

    // Creates the configuration and schema folders (private to the user);
    // false when one cannot be made.
    bool createFolders() const;

private:
    bool mPortable = true;
    QString mProgram;
    QString mConfig;
    QString mData;
    QString mHelp;
};
