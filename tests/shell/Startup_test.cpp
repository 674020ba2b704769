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

// Runs the program on the offscreen platform with the start-up benchmark's
// switch, which ends it once the frame has painted, plus the given variables.
FirstPaintRun runToFirstPaint(const QProcessEnvironment& extra = {}) {
    FirstPaintRun run;
    const QString exe = QStringLiteral(DORVEX_BIN_DIR "/dorvex");
    if (!QFileInfo::exists(exe)) {
        ADD_FAILURE() << "build the dorvex target first";
        return run;
    }
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DORVEX_BENCH_EXIT_ON_PAINT"), QStringLiteral("1"));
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

// The start-up benchmark runs the program with a switch that ends it once the
// frame has painted; the program must honour it whatever it opens at load.
TEST(Startup, BenchmarkSwitchEndsTheProgramAfterTheFramePainted) {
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

// The frame paints without any database client library (each driver is a
// module opened on its first use) and without the image-format plugins: each
// is opened only when first needed, so none of them may creep back into the
// start-up.
TEST(Startup, FramePaintsWithoutClientLibrariesDriverModulesOrImagePlugins) {
    QProcessEnvironment traced;
    // The run-time linker names every library it opens.
    traced.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    const FirstPaintRun run = runToFirstPaint(traced);
    ASSERT_TRUE(run.ended) << "the program did not end after its first paint";
    ASSERT_TRUE(run.err.contains(QLatin1String("libQt6Widgets"))) << "no linker trace";
    for (const char* library : {"libpq.so", "libsqlite3.so", "libodbc", "libltdl", "libqt6keychain",
                                "libdorvex_", "/imageformats/"})
        EXPECT_FALSE(run.err.contains(QLatin1String(library))) << library;
}

// Windows without a caption of their own, the progress dialog among them, are
// titled by the platform with the application's display name, never with the
// executable's lower-case name.
TEST(Startup, TheProgramIsNamedDorvex) {
    NameProgram();
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Dorvex"));
}

// A module (the drivers, the keyring, the workbook writer) takes the
// data-access layer and the program's own classes from the program that opens it.
// Preloaded with every symbol bound at once, the program fails to start if it
// lacks one that the module needs.
TEST(Startup, ProgramProvidesEverythingEachModuleNeeds) {
    for (const char* name : {"libdorvex_sqlite.so", "libdorvex_postgres.so", "libdorvex_odbc.so",
                             "libdorvex_keyring.so", "libdorvex_xlsx.so"}) {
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
