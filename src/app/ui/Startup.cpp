#include "app/ui/Startup.h"

#include "app/AppGlobals.h"
#include "app/ui/FirstPaintProbe.h"
#include "app/ui/QtPrompter.h"
#include "app/ui/frmMDI.h"

#include <QApplication>

void Main() {
    // Settings, legacy settings, vocabulary and help files sit next to the executable.
    setAppFolder(QCoreApplication::applicationDirPath());
    // The Jet provider and the help file come next.
    setPrompter(std::make_unique<QtPrompter>());
    // The vocabulary is loaded and the empty tag store created here.

    auto* frame = new frmMDI;
    frame->setAttribute(Qt::WA_DeleteOnClose);
    if (FirstPaintProbe::requested())
        qApp->installEventFilter(new FirstPaintProbe(frame, qApp));
    frame->show();
}

int RunProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    Main();
    return app.exec();
}
