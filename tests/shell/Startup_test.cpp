#include "shell/Startup.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>

namespace {

struct FirstPaintRun {
    bool ended = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program's start-up to the first paint of its frame (the start-up
// executable, the program's own start-up code with a probe on the frame that
// ends it once painted) on the offscreen platform, with the given variables.
FirstPaintRun runToFirstPaint(const QProcessEnvironment& extra = {}) {
    FirstPaintRun run;
    const QString exe = QStringLiteral(DORVEX_BIN_DIR "/dorvex_startup_frame");
    if (!QFileInfo::exists(exe)) {
        ADD_FAILURE() << "build the dorvex_startup_frame target first";
        return run;
    }
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(extra);
    program.setProcessEnvironment(env);
    program.start(exe, {});
    if (!program.waitForStarted(10000))
        return run;
    run.ended = program.waitForFinished(30000);
    if (!run.ended) {
        program.kill();
        program.waitForFinished(5000);
        return run;
    }
    run.status = program.exitStatus();
    run.exitCode = program.exitCode();
    run.out = QString::fromUtf8(program.readAllStandardOutput()).trimmed();
    run.err = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

}  // namespace

// The start-up calls its caller's watcher with the frame before showing it, so
// a probe on the frame reports its first paint and ends the process, whatever
// the frame opens at load.
TEST(Startup, AWatcherOfTheFrameEndsTheStartupAfterTheFramePainted) {
    const auto before = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const FirstPaintRun run = runToFirstPaint();
    ASSERT_TRUE(run.ended) << "the program did not end after its first paint";
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.out.startsWith(QStringLiteral("FIRST_PAINT_US "))) << run.out.toStdString();
    bool ok = false;
    const qint64 painted = run.out.mid(15).toLongLong(&ok);
    ASSERT_TRUE(ok) << run.out.toStdString();
    EXPECT_GT(painted, before);
}

// The frame paints without SQLite, libpq, the ODBC driver manager, the
// keyring and workbook libraries (each in a module opened on its first use)
// and without the image-format plugins, so none of them may creep back into
// the start-up.
TEST(Startup, FramePaintsWithoutClientLibrariesDriverModulesOrImagePlugins) {
    QProcessEnvironment traced;
    // The run-time linker names every library it opens.
    traced.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    const FirstPaintRun run = runToFirstPaint(traced);
    ASSERT_TRUE(run.ended) << "the program did not end after its first paint";
    ASSERT_TRUE(run.err.contains(QLatin1String("libQt6Widgets"))) << "no linker trace";
    for (const char* library :
         {"libsqlite3", "libpq.so", "libodbc", "libltdl", "libqt6keychain", "libdorvex_",
          "/imageformats/"})
        EXPECT_FALSE(run.err.contains(QLatin1String(library))) << library;
}

// Windows without a caption of their own, the progress dialog among them, are
// titled by the platform with the application's display name, never with the
// executable's lower-case name.
TEST(Startup, TheProgramIsNamedDorvex) {
    NameProgram();
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Dorvex"));
}

namespace {

const char* const kModules[] = {"libdorvex_sqlite.so", "libdorvex_postgres.so", "libdorvex_odbc.so",
                                "libdorvex_keyring.so", "libdorvex_xlsx.so"};

// The program's executable loaded with module preloaded and every symbol
// bound at once, in the run-time linker's trace mode, which lists what it
// cannot bind and never runs the program: what it printed.
QString traceProgramWith(const QString& module) {
    QProcess loader;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    env.insert(QStringLiteral("LD_WARN"), QStringLiteral("yes"));
    env.insert(QStringLiteral("LD_BIND_NOW"), QStringLiteral("yes"));
    env.insert(QStringLiteral("LD_PRELOAD"), module);
    loader.setProcessEnvironment(env);
    loader.setProcessChannelMode(QProcess::MergedChannels);
    loader.start(QStringLiteral(DORVEX_BIN_DIR "/dorvex"), {});
    if (!loader.waitForFinished(30000)) {
        loader.kill();
        loader.waitForFinished(5000);
        return QStringLiteral("the run-time linker did not end");
    }
    return QString::fromLocal8Bit(loader.readAll());
}

}  // namespace

// A module (the drivers, the keyring, the workbook writer) takes the
// data-access layer and the program's own classes from the program that opens
// it. The program's executable binds every symbol each module needs.
TEST(Startup, ProgramProvidesEverythingEachModuleNeeds) {
    for (const char* name : kModules) {
        const QString module = QStringLiteral(DORVEX_BIN_DIR "/") + QLatin1String(name);
        ASSERT_TRUE(QFileInfo::exists(module)) << "build the driver modules first: " << name;
        const QString trace = traceProgramWith(module);
        ASSERT_TRUE(trace.contains(module)) << name << ": " << trace.toStdString();
        EXPECT_FALSE(trace.contains(QLatin1String("undefined symbol")))
            << name << ": " << trace.toStdString();
    }
}

// Preloaded with every symbol bound at once, the start-up runs to the
// frame's first paint with each module in the process.
TEST(Startup, FramePaintsWithEachModulePreloaded) {
    for (const char* name : kModules) {
        const QString module = QStringLiteral(DORVEX_BIN_DIR "/") + QLatin1String(name);
        ASSERT_TRUE(QFileInfo::exists(module)) << "build the driver modules first: " << name;
        QProcessEnvironment preloaded;
        preloaded.insert(QStringLiteral("LD_PRELOAD"), module);
        preloaded.insert(QStringLiteral("LD_BIND_NOW"), QStringLiteral("1"));
        const FirstPaintRun run = runToFirstPaint(preloaded);
        ASSERT_TRUE(run.ended) << name << ": the program did not end after its first paint";
        EXPECT_EQ(run.status, QProcess::NormalExit) << name;
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QLatin1String("symbol lookup error")))
            << name << ": " << run.err.toStdString();
    }
}
