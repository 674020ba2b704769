#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>

// The start-up benchmark runs the program with a switch that ends it once the
// frame has painted; the program must honour it whatever it opens at load.
TEST(Startup, BenchmarkSwitchEndsTheProgramAfterTheFramePainted) {
    const QString exe = QStringLiteral(DORVEX_BIN_DIR "/dorvex");
    ASSERT_TRUE(QFileInfo::exists(exe)) << "build the dorvex target first";
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DORVEX_BENCH_EXIT_ON_PAINT"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    const auto before = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    program.start(exe, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished(5000);
        FAIL() << "the program did not end after its first paint";
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QString out = QString::fromUtf8(program.readAllStandardOutput()).trimmed();
    ASSERT_TRUE(out.startsWith(QStringLiteral("FIRST_PAINT_US "))) << out.toStdString();
    bool ok = false;
    const qint64 painted = out.mid(15).toLongLong(&ok);
    ASSERT_TRUE(ok) << out.toStdString();
    EXPECT_GT(painted, before);
}

// The frame paints without the database client libraries and without the
// image-format plugins: each is opened only when first needed, so none of
// them may creep back into the start-up.
TEST(Startup, FramePaintsWithoutClientLibrariesOrImagePlugins) {
    const QString exe = QStringLiteral(DORVEX_BIN_DIR "/dorvex");
    ASSERT_TRUE(QFileInfo::exists(exe)) << "build the dorvex target first";
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DORVEX_BENCH_EXIT_ON_PAINT"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The run-time linker names every library it opens.
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    program.setProcessEnvironment(env);
    program.start(exe, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished(5000);
        FAIL() << "the program did not end after its first paint";
    }
    const QString opened = QString::fromLocal8Bit(program.readAllStandardError());
    ASSERT_TRUE(opened.contains(QLatin1String("libQt6Widgets"))) << "no linker trace";
    for (const char* library : {"libpq.so", "libodbc.so", "libsqlite3.so", "/imageformats/"})
        EXPECT_FALSE(opened.contains(QLatin1String(library))) << library;
}
