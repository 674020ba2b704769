#pragma once

#include <QString>

// Program-wide values fixed once at start-up. Tests point them at a temporary
// folder with setAppFolder, so no test touches files next to a real executable.
struct AppGlobals {
    QString appFolder;           // folder of the executable, no trailing separator
    QString settingsFile;        // appFolder + "/Dorvex.ini.xml"
    QString legacySettingsFile;  // appFolder + "/Dorvex.ini"
    QString helpFile;            // appFolder + "/Dorvex.help" (a folder of HTML pages)
    QString vocabFile;           // appFolder + "/Dorvex.vocab.txt"
    QString jetProvider = QStringLiteral("Microsoft.Jet.OLEDB.3.51");
};

AppGlobals& globals();

// The application title, the caption of every message box that names none.
inline const QString& AppTitle() {
    static const QString title = QStringLiteral("Dorvex");
    return title;
}

// Sets appFolder and every file location derived from it.
void setAppFolder(const QString& folder);
