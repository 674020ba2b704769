#include "shell/Startup.h"
#include "TestSupport.h"
#include "XvfbServer.h"
#include "shell/SessionBus.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>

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
FirstPaintRun runToFirstPaint(const QProcessEnvironment& extra = {},
                              const QStringList& removed = {}) {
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
    for (const QString& name : removed)
        env.remove(name);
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
    for (const char* library : {"libsqlite3", "libpq.so", "libodbc", "libltdl", "libqt6keychain",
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

namespace {

// A socket at path, as a session's bus has, open while the object lives.
class ListeningSocket {
public:
    explicit ListeningSocket(const QByteArray& path) : mFd(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
        mBound =
            mFd >= 0 && ::bind(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~ListeningSocket() {
        if (mFd >= 0)
            ::close(mFd);
    }
    bool bound() const { return mBound; }

private:
    int mFd;
    bool mBound = false;
};

// The processes whose environment holds marker (NAME=value), but this one.
QList<qint64> processesMarkedWith(const QByteArray& marker) {
    QList<qint64> found;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& name : pids) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (!ok || pid == ::getpid())
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!environ.open(QIODevice::ReadOnly))
            continue;
        if (environ.readAll().split('\0').contains(marker))
            found << pid;
    }
    return found;
}

QString commandOf(qint64 pid) {
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return cmdline.open(QIODevice::ReadOnly)
               ? QString::fromLocal8Bit(cmdline.readAll().replace('\0', ' ')).trimmed()
               : QString();
}

}  // namespace

// A named bus, or the user's bus of the session, is kept; with neither, the
// address names none, so nothing launches one.
TEST(SessionBus, OnlyAStartWithoutABusIsGivenAnAddressOfNone) {
    const QByteArray withBus = QFile::encodeName(testFolder() + QStringLiteral("/run"));
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(withBus)));
    ListeningSocket bus(withBus + "/bus");
    ASSERT_TRUE(bus.bound());
    const QByteArray withoutBus = QFile::encodeName(testFolder());
    struct Case {
        QByteArray address;
        QByteArray runtimeFolder;
        QByteArray set;
    };
    const Case cases[] = {
        {"unix:path=/run/user/1000/bus", withoutBus, ""},
        {"unix:path=/run/user/1000/bus", "", ""},
        {"", withBus, ""},
        {"", withoutBus, "disabled:"},
        {"", "", "disabled:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString() + " | " + c.runtimeFolder.toStdString());
        EXPECT_EQ(SessionBusAddressToSet(c.address, c.runtimeFolder), c.set);
    }
}

// Started on an X display where no session bus runs, the program asks Qt for
// its accessibility bridge and its menu bar, which ask libdbus for the bus;
// once the program has ended, no bus it launched (dbus-launch --autolaunch
// and its dbus-daemon, known by a variable only this run has) is left.
TEST(Startup, AStartWithoutASessionBusLeavesNoBusBehind) {
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/dbus-launch")))
        GTEST_SKIP() << "no dbus-launch (dbus-x11): nothing can launch a bus here";
    XvfbServer display;
    std::string why;
    ASSERT_TRUE(display.start(640, 480, &why)) << why;
    const QByteArray marker =
        "DORVEX_BUS_PROBE=" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display.display()));
    // A folder of the session that holds no bus.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), testFolder());
    env.insert(QString::fromLatin1(marker.left(marker.indexOf('='))),
               QString::fromLatin1(marker.mid(marker.indexOf('=') + 1)));
    const FirstPaintRun run = runToFirstPaint(env, {QStringLiteral("DBUS_SESSION_BUS_ADDRESS")});
    ASSERT_TRUE(run.ended) << "the program did not end after its first paint";
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("FIRST_PAINT_US "))) << run.out.toStdString();

    const QList<qint64> left = processesMarkedWith(marker);
    for (qint64 pid : left) {
        ADD_FAILURE() << "left running: " << pid << " " << commandOf(pid).toStdString();
        ::kill(pid_t(pid), SIGKILL);  // what this run left is this test's to end
    }
}
