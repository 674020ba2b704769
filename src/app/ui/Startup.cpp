#include "app/ui/Startup.h"

#include "app/AppGlobals.h"
#include "app/ui/QtPrompter.h"

#include <QApplication>
#include <QMainWindow>

int RunProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    setAppFolder(QCoreApplication::applicationDirPath());
    setPrompter(std::make_unique<QtPrompter>());
    QMainWindow frame;
    frame.setWindowTitle(AppTitle());
    frame.show();
    return app.exec();
}
