// The program as cmake --install lays it out: installed into a temporary
// prefix, it keeps the user's files in the XDG folders, finds its help pages
// and its PostgreSQL module, and writes nothing into its own folders.
#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "app/AppGlobals.h"
#include "app/AppPaths.h"
#include "connections/SettingsFile.h"
#include "connections/ui/dlgConnect.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

namespace {

struct Installation {
    QString prefix;
    QProcessEnvironment env;  // HOME and the XDG folders of a fresh user
    QString config() const { return env.value("XDG_CONFIG_HOME") + "/Dorvex"; }
    QString data() const { return env.value("XDG_DATA_HOME") + "/Dorvex"; }
};

Installation install() {
    Installation in;
    in.prefix = testFolder() + QStringLiteral("/prefix");
    const QString build = QFileInfo(QStringLiteral(DORVEX_BIN_DIR)).path();
    QProcess cmake;
    cmake.start(QStringLiteral("cmake"), {"--install", build, "--prefix", in.prefix});
    EXPECT_TRUE(cmake.waitForFinished(120000));
    EXPECT_EQ(cmake.exitCode(), 0) << cmake.readAllStandardError().toStdString();
    in.env.insert("HOME", testFolder() + "/home");
    in.env.insert("XDG_CONFIG_HOME", testFolder() + "/home/cfg");
    in.env.insert("XDG_DATA_HOME", testFolder() + "/home/data");
    return in;
}

QStringList filesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(folder.size() + 1);
    files.sort();
    return files;
}

}  // namespace

TEST(Installed, TheLayoutHoldsProgramModuleHelpAndDesktopFiles) {
    const Installation in = install();
    for (const char* file :
         {"bin/dorvex", "share/dorvex/help/contents.html", "share/dorvex/help/topics.txt",
          "share/applications/org.dorvex.Dorvex.desktop",
          "share/metainfo/org.dorvex.Dorvex.metainfo.xml",
          "share/icons/hicolor/scalable/apps/org.dorvex.Dorvex.svg",
          "share/icons/hicolor/48x48/apps/org.dorvex.Dorvex.png",
          "share/icons/hicolor/256x256/apps/org.dorvex.Dorvex.png"})
        EXPECT_TRUE(QFileInfo::exists(in.prefix + "/" + file)) << file;
    const QStringList modules = filesUnder(in.prefix + "/lib").filter("libdorvex_postgres.so");
    ASSERT_EQ(modules.size(), 1) << modules.join(", ").toStdString();
    EXPECT_TRUE(modules[0].endsWith("dorvex/libdorvex_postgres.so"));
}

// Started from the prefix, the program makes the user's folders, copies the
// sample database there and names it "Sample" in the settings file, which the
// Connect dialog reads and can save; its own folders stay as
// installed. The start-up runs to its frame's first paint from bin/, next to
// the installed program (the start-up executable, copied there, ends once the
// frame has painted).
TEST(Installed, TheProgramStartsAndKeepsItsFilesInTheUsersFolders) {
    const Installation in = install();
    const QString startup = in.prefix + "/bin/dorvex_startup_frame";
    ASSERT_TRUE(QFile::copy(QStringLiteral(DORVEX_BIN_DIR "/dorvex_startup_frame"), startup))
        << "build the dorvex_startup_frame target first";
    const QStringList installed = filesUnder(in.prefix);
    QProcess program;
    QProcessEnvironment env = in.env;
    env.insert("PATH", qEnvironmentVariable("PATH"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", qEnvironmentVariable("XDG_RUNTIME_DIR"));
    program.setProcessEnvironment(env);
    program.start(startup, {});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(program.readAllStandardOutput().startsWith("FIRST_PAINT_US "));

    EXPECT_EQ(filesUnder(in.prefix), installed);
    EXPECT_TRUE(QFileInfo(in.data() + "/DorvexSample.db").isFile());
    EXPECT_FALSE(QFileInfo::exists(in.config() + "/Dorvex.ini"));
    SettingsFile settings;
    settings.load(in.config() + "/Dorvex.ini.xml", in.config() + "/Dorvex.ini");
    EXPECT_TRUE(settings.canSave());
    ASSERT_EQ(settings.connections().size(), 1);
    EXPECT_EQ(settings.connections().front().caption, "Sample");
    EXPECT_EQ(settings.connections().front().connectionString,
              "Provider=SQLite;Data Source=" + in.data() + "/DorvexSample.db");
}

// The installed paths, as the program fixes them at start-up: its help is the
// installed pages, and the Connect dialog saves into the user's folder.
TEST(Installed, ConnectionsAreSavedInTheConfigFolder) {
    const Installation in = install();
    const AppPaths paths = AppPaths::forProgram(in.prefix + "/bin", in.env);
    ASSERT_FALSE(paths.isPortable());
    ASSERT_TRUE(paths.createFolders());
    setAppPaths(paths);
    EXPECT_EQ(globals().helpFile, in.prefix + "/share/dorvex/help");
    EXPECT_TRUE(QFileInfo::exists(globals().helpFile + "/contents.html"));

    {
        dlgConnect d(nullptr, {[](const ConnectRequest&) { return true; }, [] {}, {}});
        d.findChild<QLineEdit*>("txtCnStr")->setText("Provider=SQLite;Data Source=/x.db");
        d.findChild<QLineEdit*>("txtCaption")->setText("X");
        d.findChild<QPushButton*>("cmdConnect")->click();
    }
    QFile saved(in.config() + "/Dorvex.ini.xml");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("connectionString=\"Provider=SQLite;Data Source=/x.db\""));
    EXPECT_FALSE(QFileInfo::exists(in.prefix + "/bin/Dorvex.ini.xml"));
}
