/*
 * Checks where the program keeps its files and what its first run writes, using program trees and
 * home folders built under testFolder(). makeProgramTree() decides the layout: a writable bin
 * alone makes the program portable, while a help folder in the share tree makes it installed. The
 * paths are worked out from an environment built by hand, so the XDG variables of whoever runs the
 * tests have no effect. The first-run tests call createFolders() before PrepareFirstRun() and
 * compare the file it writes with sampleSettings().
 */
#include "app/AppPaths.h"
#include "FileSizeLimit.h"
#include "TestSupport.h"
#include "app/AppGlobals.h"
#include "app/FirstRun.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A program tree under the test's folder: prefix/bin, and, when installed,
// prefix/share/dorvex/help beside it.
QString makeProgramTree(bool installed) {
    // mkpath() makes the missing parents too and succeeds on a folder that is already there. The
    // path returned has no slash at its end.
    const QString prefix = testFolder() + QStringLiteral("/prefix");
    QDir().mkpath(prefix + QStringLiteral("/bin"));
    if (installed)
        QDir().mkpath(prefix + QStringLiteral("/share/dorvex/help"));
    return prefix + QStringLiteral("/bin");
}

QProcessEnvironment homeOnly(const QString& home) {
    // An environment made this way starts empty and takes nothing over from the test process.
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), home);
    return env;
}

// The settings file the first run writes: the sample, captioned "Sample".
QString sampleSettings(const QString& database) {
    // The tests compare this text exactly, line breaks and attribute order included. The database
    // path goes in as it is, so it must hold no character that XML would escape.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<Dorvex>\n"
               "  <Connections>\n"
               "    <Connection connectionString=\"Provider=SQLite;Data Source=") +
           database +
           QStringLiteral(
               "\" caption=\"Sample\" backColor=\"80000005\" "
               "foreColor=\"80000008\"/>\n"
               "  </Connections>\n"
               "</Dorvex>\n");
}

}  // namespace

TEST(AppPaths, AWritableProgramFolderKeepsEveryFileNextToTheExecutable) {
    const QString bin = makeProgramTree(false);
    // The slash added to the folder must be gone again in programFolder() and must not be doubled
    // in the file paths.
    const AppPaths p = AppPaths::forProgram(bin + QStringLiteral("/"), homeOnly(testFolder()));
    EXPECT_TRUE(p.isPortable());
    EXPECT_EQ(p.programFolder(), bin);
    EXPECT_EQ(p.settingsFile(), bin + QStringLiteral("/Dorvex.ini.xml"));
    EXPECT_EQ(p.legacySettingsFile(), bin + QStringLiteral("/Dorvex.ini"));
    EXPECT_EQ(p.vocabularyFile(), bin + QStringLiteral("/Dorvex.vocab.txt"));
    EXPECT_EQ(p.schemaFolder(), bin);
    EXPECT_EQ(p.helpFolder(), bin + QStringLiteral("/Dorvex.help"));
    EXPECT_EQ(p.sampleDatabase(), bin + QStringLiteral("/DorvexSample.db"));
}

// The XDG variables name the folders; unset, empty or relative ones fall back
// to the folders under HOME.
TEST(AppPaths, AnInstalledProgramUsesTheXdgFolders) {
    // The bin folder is writable here as well, so the help folder beside it outweighs being
    // writable.
    const QString bin = makeProgramTree(true);
    const QString home = testFolder() + QStringLiteral("/home");
    struct Case {
        const char* name;
        QString config;
        QString data;
        QString wantConfig;
        QString wantData;
    };
    // The first case ends its config folder with a slash, and "cfg/" must still give "cfg/Dorvex"
    // with a single one. The relative "cfg" is not joined to anything: it is ignored, and
    // home/.config/Dorvex is used.
    const Case cases[] = {
        {"set", testFolder() + "/cfg/", testFolder() + "/data", testFolder() + "/cfg/Dorvex",
         testFolder() + "/data/Dorvex"},
        {"unset", QString(), QString(), home + "/.config/Dorvex", home + "/.local/share/Dorvex"},
        {"relative", "cfg", "data", home + "/.config/Dorvex", home + "/.local/share/Dorvex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = homeOnly(home);
        // A null string leaves the variable out of the environment altogether, which is what the
        // "unset" case needs.
        if (!c.config.isNull())
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), c.config);
        if (!c.data.isNull())
            env.insert(QStringLiteral("XDG_DATA_HOME"), c.data);
        const AppPaths p = AppPaths::forProgram(bin, env);
        EXPECT_FALSE(p.isPortable());
        EXPECT_EQ(p.programFolder(), bin);
        EXPECT_EQ(p.configFolder(), c.wantConfig);
        EXPECT_EQ(p.settingsFile(), c.wantConfig + "/Dorvex.ini.xml");
        EXPECT_EQ(p.legacySettingsFile(), c.wantConfig + "/Dorvex.ini");
        EXPECT_EQ(p.vocabularyFile(), c.wantConfig + "/Dorvex.vocab.txt");
        EXPECT_EQ(p.schemaFolder(), c.wantData);
        EXPECT_EQ(p.sampleDatabase(), c.wantData + "/DorvexSample.db");
        // The help is found from the program's own tree, so it is the same in every case, whatever
        // the variables say.
        EXPECT_EQ(p.helpFolder(), testFolder() + "/prefix/share/dorvex/help");
    }
}

// A folder the program cannot write is never used for its files, installed
// tree or not (root may write anywhere, so this case needs another user).
TEST(AppPaths, AnUnwritableProgramFolderUsesTheXdgFolders) {
    const QString bin = makeProgramTree(false);
    // Read and execute still let the owner list and enter the folder; only writing is taken away.
    QFile::setPermissions(bin, QFile::ReadOwner | QFile::ExeOwner);
    // Asked while the folder is still locked: for root it is writable even so, and the test then
    // has nothing to check.
    const bool writable = QFileInfo(bin).isWritable();
    const AppPaths p = AppPaths::forProgram(bin, homeOnly(testFolder()));
    // Put back before the skip and the checks, so that on each way out the folder can be written
    // and deleted again.
    QFile::setPermissions(bin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (writable)
        GTEST_SKIP() << "this user writes to read-only folders";
    EXPECT_FALSE(p.isPortable());
    EXPECT_EQ(p.configFolder(), testFolder() + "/.config/Dorvex");
}

TEST(AppPaths, CreateFoldersMakesPrivateUserFoldersOnlyWhenInstalled) {
    QProcessEnvironment env = homeOnly(testFolder());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), testFolder() + QStringLiteral("/c"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), testFolder() + QStringLiteral("/d"));
    const AppPaths installed = AppPaths::forProgram(makeProgramTree(true), env);
    ASSERT_TRUE(installed.createFolders());
    for (const QString& folder : {installed.configFolder(), installed.schemaFolder()}) {
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
        // Masking with the two read bits must leave the empty set: neither the group nor others
        // may list the folder.
        EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                  QFileDevice::Permissions());
    }
    // Created once: a second call leaves the folders as they are.
    EXPECT_TRUE(installed.createFolders());

    const AppPaths portable = AppPaths::portable(testFolder() + QStringLiteral("/p"));
    EXPECT_TRUE(portable.createFolders());
    // A portable program's folder is not made for it: the call reports success and "p" still does
    // not exist.
    EXPECT_FALSE(QFileInfo::exists(testFolder() + QStringLiteral("/p")));
}

TEST(AppPaths, GlobalsTakeEveryLocationFromThePaths) {
    QProcessEnvironment env = homeOnly(testFolder());
    const AppPaths p = AppPaths::forProgram(makeProgramTree(true), env);
    setAppPaths(p);
    EXPECT_EQ(globals().appFolder, p.programFolder());
    EXPECT_EQ(globals().settingsFile, p.settingsFile());
    EXPECT_EQ(globals().legacySettingsFile, p.legacySettingsFile());
    // Despite its name, helpFile receives the path of the help folder.
    EXPECT_EQ(globals().helpFile, p.helpFolder());
    EXPECT_EQ(globals().vocabFile, p.vocabularyFile());
}

TEST(FirstRun, AnInstalledProgramCopiesTheSampleAndNamesItInTheSettingsFile) {
    QProcessEnvironment env = homeOnly(testFolder() + QStringLiteral("/home"));
    const AppPaths p = AppPaths::forProgram(makeProgramTree(true), env);
    // The shipped sample lies beside the help folder, so makeProgramTree() has already made the
    // folder it goes into.
    const QString shipped = testFolder() + QStringLiteral("/prefix/share/dorvex/DorvexSample.db");
    {
        // The inner scope closes the file, which puts its bytes on disk before the first run
        // copies them.
        QFile f(shipped);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("sample");
    }
    ASSERT_TRUE(p.createFolders());
    ASSERT_TRUE(PrepareFirstRun(p));
    QFile copy(p.sampleDatabase());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("sample"));
    QFile settings(p.settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(settings.readAll()), sampleSettings(p.sampleDatabase()));
    settings.close();
    EXPECT_FALSE(QFileInfo::exists(p.legacySettingsFile()));

    // Not again once the user has a settings file of either kind.
    for (const QString& own : {p.settingsFile(), p.legacySettingsFile()}) {
        // In the first round this removes the file written above; in the second it is already
        // gone, and remove() merely returns false.
        QFile::remove(p.settingsFile());
        QFile mine(own);
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.close();
        EXPECT_FALSE(PrepareFirstRun(p));
        EXPECT_EQ(QDir(p.configFolder()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QFileInfo(own).fileName()});
        EXPECT_EQ(QFileInfo(own).size(), 0);
        QFile::remove(own);
    }
}

TEST(FirstRun, NothingForAPortableProgramOrWithoutAShippedSample) {
    EXPECT_FALSE(PrepareFirstRun(AppPaths::portable(testFolder())));
    EXPECT_FALSE(QFileInfo::exists(testFolder() + QStringLiteral("/Dorvex.ini")));
    EXPECT_FALSE(QFileInfo::exists(testFolder() + QStringLiteral("/Dorvex.ini.xml")));

    const AppPaths installed =
        AppPaths::forProgram(makeProgramTree(true), homeOnly(testFolder() + QStringLiteral("/h")));
    // The folders exist, so the refusal below is due to the sample that the tree lacks.
    ASSERT_TRUE(installed.createFolders());
    EXPECT_FALSE(PrepareFirstRun(installed));
    EXPECT_FALSE(QFileInfo::exists(installed.legacySettingsFile()));
    EXPECT_FALSE(QFileInfo::exists(installed.settingsFile()));
}

// The disk fills up while the settings file is written: no file cut short is
// left for the Connect dialog to read, and the next start writes it whole.
TEST(FirstRun, AFullDiskLeavesNoSettingsFileCutShort) {
    const AppPaths p = AppPaths::forProgram(makeProgramTree(true),
                                            homeOnly(testFolder() + QStringLiteral("/home")));
    {
        QFile f(testFolder() + QStringLiteral("/prefix/share/dorvex/DorvexSample.db"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("sample");
    }
    ASSERT_TRUE(p.createFolders());
    {
        // With room for 16 bytes the 6 bytes of the sample still fit, but the settings text does
        // not: its XML declaration alone takes 38.
        FileSizeLimit limit(16);
        ASSERT_TRUE(limit.active());
        EXPECT_FALSE(PrepareFirstRun(p));
    }
    EXPECT_FALSE(QFileInfo::exists(p.settingsFile()));
    // Hidden files are listed too, so a temporary file left behind would show.
    EXPECT_EQ(QDir(p.configFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // The limit has ended with its scope. This run must succeed even if the failed one has already
    // copied the sample database.
    ASSERT_TRUE(PrepareFirstRun(p));
    QFile settings(p.settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(settings.readAll()), sampleSettings(p.sampleDatabase()));
}
