/*
 * Holds the one shared set of start-up values, created on first use, and rebuilds its file paths
 * together whenever the folder is set.
 */
#include "app/AppGlobals.h"

AppGlobals& globals() {
    static AppGlobals g;
    return g;
}

void setAppFolder(const QString& folder) {
    AppGlobals& g = globals();
    g.appFolder = folder;
    // A lone "/" stays; "/opt/x//" becomes "/opt/x".
    while (g.appFolder.size() > 1 && g.appFolder.endsWith(QLatin1Char('/')))
        g.appFolder.chop(1);
    g.settingsFile = g.appFolder + QStringLiteral("/Dorvex.ini.xml");
    g.legacySettingsFile = g.appFolder + QStringLiteral("/Dorvex.ini");
    g.helpFile = g.appFolder + QStringLiteral("/Dorvex.help");
    g.vocabFile = g.appFolder + QStringLiteral("/Dorvex.vocab.txt");
}
