#pragma once

#include "app/AppPaths.h"

#include <QString>

// Program-wide values fixed once at start-up. Tests point them at a temporary
// folder with setAppFolder (or setAppPaths), so no test touches files next to
// a real executable or in the user's own folders.
struct AppGlobals {
    AppPaths paths;              // where every file below lives
    QString appFolder;           // folder of the executable, no trailing separator
    QString settingsFile;        // paths.settingsFile(): Dorvex.ini.xml
    QString legacySettingsFile;  // paths.legacySettingsFile(): Dorvex.ini
    QString helpFile;            // paths.helpFolder(): a folder of HTML pages
    QString vocabFile;           // paths.vocabularyFile(): Dorvex.vocab.txt
    QString jetProvider = QStringLiteral("Microsoft.Jet.OLEDB.3.51");
};

AppGlobals& globals();

// The application title, the caption of every message box that names none.
inline const QString& AppTitle() {
    static const QString title = QStringLiteral("Dorvex");
    return title;
}

// Sets the paths and every file location taken from them.
void setAppPaths(const AppPaths& paths);

// Every file next to the executable in folder (AppPaths::portable).
void setAppFolder(const QString& folder);
