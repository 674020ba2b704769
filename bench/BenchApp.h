#pragma once

#include "BenchRegistry.h"

#include <QApplication>
#include <optional>

// The arguments every case's application is made with; they outlive it.
inline int& benchAppArgc() {
    static int argc = 1;
    return argc;
}
inline char** benchAppArgv() {
    static char name[] = "dorvex_bench";
    static char* argv[] = {name, nullptr};
    return argv;
}

// The core application a case needs, unless one exists already.
inline void ensureCoreApp(std::optional<QCoreApplication>& app) {
    if (!QCoreApplication::instance())
        app.emplace(benchAppArgc(), benchAppArgv());
}

// The QApplication a window case needs on the offscreen platform; false (and
// the case failed) when another case made a core application already.
inline bool ensureWidgetApp(std::optional<QApplication>& app, const char* name) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QCoreApplication::instance()) {
        app.emplace(benchAppArgc(), benchAppArgv());
    } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        failBench(name, "needs a QApplication, another case made a core one");
        return false;
    }
    return true;
}
