/*
 * Keeps the one AppGlobals object, built on first use, and copies each file location from an
 * AppPaths so that they change together.
 */
#include "app/AppGlobals.h"

AppGlobals& globals() {
    static AppGlobals g;
    return g;
}

void setAppPaths(const AppPaths& paths) {
    AppGlobals& g = globals();
    g.paths = paths;
    g.appFolder = paths.programFolder();
    g.settingsFile = paths.settingsFile();
    g.legacySettingsFile = paths.legacySettingsFile();
    g.helpFile = paths.helpFolder();
    g.vocabFile = paths.vocabularyFile();
}

void setAppFolder(const QString& folder) {
    setAppPaths(AppPaths::portable(folder));
}
