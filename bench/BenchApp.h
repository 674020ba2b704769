#pragma once

#include <QApplication>
#include <cstdio>
#include <optional>

// The QApplication a window case needs on the offscreen platform; false (and
// a message) when another case made a core application already.
inline bool ensureWidgetApp(std::optional<QApplication>& app, const char* name) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int appArgc = 1;
    static char appName[] = "dorvex_bench";
    static char* appArgv[] = {appName, nullptr};
    if (!QCoreApplication::instance()) {
        app.emplace(appArgc, appArgv);
    } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: needs a QApplication, another case made a core one\n", name);
        return false;
    }
    return true;
}
