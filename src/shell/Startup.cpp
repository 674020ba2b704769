#include "shell/Startup.h"

#include "app/AppGlobals.h"
#include "app/HelpFile.h"
#include "app/JetProvider.h"
#include "app/ui/ProgramStyle.h"
#include "app/ui/QtPrompter.h"
#include "schema/VocabularyFile.h"
#include "shell/AfterFirstPaint.h"
#include "shell/FirstPaintProbe.h"
#include "shell/frmMDI.h"
#include "tags/TagStore.h"
#include "tags/ui/TagClipboard.h"

#include <QApplication>

void Main() {
    // Settings, legacy settings, vocabulary and help files sit next to the executable.
    setAppFolder(QCoreApplication::applicationDirPath());
    DetectJetProvider();
    InitHelpFile();
    setPrompter(std::make_unique<QtPrompter>());
    // The word lists completion and the schema browser fill, with the
    // custom words of the vocabulary file.
    LoadVocabulary();
    CreateTagStore();
    InstallTagClipboardReader();

    auto* frame = new frmMDI;
    frame->setAttribute(Qt::WA_DeleteOnClose);
    if (FirstPaintProbe::requested())
        qApp->installEventFilter(new FirstPaintProbe(frame, qApp));
    // Shown before it loads, so that nothing frame load opens can come up
    // without the frame behind it.
    frame->show();
    frame->Form_Load();
    // The program starts with the Connect dialog, opened over the painted frame.
    AfterFirstPaint(frame, [frame] { frame->mnuDatabaseConnect_Click(); });
}

void NameProgram() {
    // A window without a title of its own (the progress dialog) is titled
    // after the program rather than after its executable.
    QGuiApplication::setApplicationDisplayName(AppTitle());
}

int RunProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    NameProgram();
    InstallProgramStyle();
    Main();
    return app.exec();
}
