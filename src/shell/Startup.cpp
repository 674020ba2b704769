#include "shell/Startup.h"

#include "app/AppGlobals.h"
#include "app/CommandLine.h"
#include "app/FirstRun.h"
#include "app/HelpFile.h"
#include "app/ui/ProgramStyle.h"
#include "app/ui/QtPrompter.h"
#include "connections/DatabaseFile.h"
#include "connections/JetProvider.h"
#include "connections/SshTunnelQuestions.h"
#include "editor/ui/TextWindows.h"
#include "editor/ui/frmMain.h"
#include "schema/VocabularyFile.h"
#include "shell/AfterFirstPaint.h"
#include "shell/FontConfigAhead.h"
#include "shell/SessionBus.h"
#include "shell/frmMDI.h"
#include "tags/TagStore.h"
#include "tags/ui/TagClipboard.h"

#include <QApplication>
#include <QDir>

bool OpenStartupFiles(frmMDI& frame, const QStringList& sqlFiles) {
    // The SQL window holds one text at a time: the first file is opened, the
    // others are left alone.
    if (sqlFiles.isEmpty())
        return false;
    auto* sql = qobject_cast<frmMain*>(frame.sqlWindow());
    return sql && sql->OpenFile(sqlFiles.first());
}

int OpenStartupDatabases(frmMDI& frame, const QStringList& databaseFiles) {
    int opened = 0;
    for (const QString& path : databaseFiles) {
        if (frame.OpenDatabaseFile(path))
            ++opened;
    }
    return opened;
}

void ContinueStartup(frmMDI& frame, const QStringList& files) {
    const StartupFiles split = SplitStartupFiles(files, IsDatabaseFileCandidate);
    const int opened = OpenStartupDatabases(frame, split.databaseFiles);
    OpenStartupFiles(frame, split.sqlFiles);
    // The program starts with the Connect dialog, unless the command line
    // has opened a database already; the SQL window is where work goes on.
    if (opened == 0)
        frame.mnuDatabaseConnect_Click();
    else
        frame.focusSqlWindow();
}

void Main(const QStringList& files, const FrameWatcher& beforeShow, FontConfigAhead* fonts) {
    // Settings, legacy settings, vocabulary and help files sit next to the
    // executable, or in the user's folders when the program is installed.
    const AppPaths paths = AppPaths::forProgram(QCoreApplication::applicationDirPath());
    paths.createFolders();
    setAppPaths(paths);
    PrepareFirstRun(paths);
    DetectJetProvider();
    InitHelpFile();
    // The Text window copies into the SQL window once the frame is made.
    auto qtPrompter = std::make_unique<QtPrompter>(EditorTextPrompts());
    QtPrompter* programPrompter = qtPrompter.get();
    setPrompter(std::move(qtPrompter));
    InstallSshTunnelQuestions();
    // The word lists completion and the schema browser fill, with the
    // custom words of the vocabulary file.
    LoadVocabulary();
    CreateTagStore();
    InstallTagClipboardReader();

    // The frame's widgets are made while the font configuration may still be
    // being read (they measure no text until shown); the frame is shown, and
    // its text measured, once it is read.
    auto* frame = new frmMDI;
    frame->setAttribute(Qt::WA_DeleteOnClose);
    programPrompter->setTextPrompts(EditorTextPrompts(frame->sqlWindowInserter()));
    if (fonts)
        fonts->wait();
    if (beforeShow)
        beforeShow(frame);
    // Shown before it loads, so that nothing frame load opens can come up
    // without the frame behind it.
    frame->show();
    frame->Form_Load();
    // The files and the Connect dialog wait for the frame's first paint: a
    // question about a file, asked before, would take that paint into its
    // own event loop, and the Connect dialog would wait for another.
    AfterFirstPaint(frame, [frame, files] { ContinueStartup(*frame, files); });
}

void NameProgram() {
    // A window without a title of its own (the progress dialog) is titled
    // after the program rather than after its executable.
    QGuiApplication::setApplicationDisplayName(AppTitle());
}

int RunProgram(int argc, char** argv, const FrameWatcher& beforeShow) {
    // Before the font thread starts and before Qt asks for the bus.
    KeepSessionBusFromAutolaunching();
    FontConfigAhead fonts;
    QApplication app(argc, argv);
    fonts.applicationCreated();
    // The font thread works on Qt's font database, which goes with the
    // application: it ends first, however this function is left.
    const struct FinishFonts {
        FontConfigAhead& fonts;
        ~FinishFonts() { fonts.finish(); }
    } finishFonts{fonts};
    NameProgram();
    InstallProgramStyle();
    Main(FilesFromArguments(QCoreApplication::arguments(), QDir::currentPath()), beforeShow,
         &fonts);
    return app.exec();
}
