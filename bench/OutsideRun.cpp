/*
 * Runs the program on a private X server from a copy of its folder in a temporary directory, and
 * mirrors what must be torn down in globals that a signal handler can read. setUp has to succeed
 * before start, which uses the executable path, environment and input it prepares. Each start is
 * followed by stop, also when start fails, because the process may already exist by then. The
 * globals hold one program group, one server and one folder, so two live OutsideRun objects would
 * overwrite each other's entries.
 */
#include "OutsideRun.h"

#include "BigTable.h"
#include "ChildRun.h"
#include "ProgramSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace {

// What a signal that ends the case must end first: the program's process
// group and the X server; and the temporary folder (its tables are large)
// is removed.
volatile sig_atomic_t gProgramGroup = 0;
volatile sig_atomic_t gServer = 0;
char gFolder[4096];
constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

void endOnSignal(int number) {
    // Zero means no program is running; without the test, kill with group 0 would hit this
    // process's own group.
    if (gProgramGroup > 0)
        kill(-gProgramGroup, SIGKILL);
    if (gServer > 0)
        kill(gServer, SIGTERM);
    if (gFolder[0]) {
        // Only calls that are safe in a signal handler.
        const pid_t rm = fork();
        // The child becomes rm; if that cannot be run, _exit leaves without the exit handlers and
        // stdio buffers inherited from the parent.
        if (rm == 0) {
            execl("/bin/rm", "rm", "-rf", gFolder, static_cast<char*>(nullptr));
            _exit(1);
        }
        if (rm > 0)
            waitpid(rm, nullptr, 0);
    }
    // With the default action restored, the raised signal ends this process, so its parent sees
    // death by that signal and not a normal exit.
    signal(number, SIG_DFL);
    raise(number);
}

}  // namespace

OutsideRun::~OutsideRun() {
    // This body runs before the members are destroyed, so the handler is gone before the process
    // ids and the folder it refers to become stale.
    for (int number : kEndingSignals)
        signal(number, SIG_DFL);
    gProgramGroup = 0;
    gServer = 0;
    gFolder[0] = 0;
}

bool OutsideRun::setUp(std::string* why) {
    // DORVEX_BENCH_OUTSIDE_BIN names the bin folder of another build of the
    // program to measure in place of this build's.
    QString bin = qEnvironmentVariable("DORVEX_BENCH_OUTSIDE_BIN");
    if (bin.isEmpty())
        bin = QFile::decodeName(benchBinFolder().c_str());
    if (!QFileInfo(bin + QStringLiteral("/dorvex")).isExecutable()) {
        *why = "bin/dorvex is missing";
        return false;
    }
    const QString programFolder = mTemp.path() + QStringLiteral("/bin");
    // isValid is tested first because an invalid QTemporaryDir has an empty path, which would make
    // the target "/bin".
    if (!mTemp.isValid() || !copyProgramFolder(bin, programFolder) ||
        !makePrivateHome(mTemp.path())) {
        *why = "cannot lay out the program's folder in a temporary folder";
        return false;
    }
    mProgram = QFile::encodeName(programFolder + QStringLiteral("/dorvex")).toStdString();
    if (!mServer.start(1920, 1080, why))
        return false;
    gServer = mServer.pid();
    const QByteArray folder = QFile::encodeName(mTemp.path());
    // The extra byte copies the terminating zero. A path too long for the buffer leaves gFolder
    // empty, and the handler then skips the removal.
    if (static_cast<size_t>(folder.size()) < sizeof gFolder)
        std::memcpy(gFolder, folder.constData(), static_cast<size_t>(folder.size()) + 1);
    for (int number : kEndingSignals)
        signal(number, endOnSignal);
    if (!mWatch.open(mServer.display(), why))
        return false;
    mInput = std::make_unique<X11Input>(mWatch);
    if (!mInput->open(why))
        return false;
    mEnv = programEnvironment(mServer.display(), mTemp.path());
    return true;
}

bool OutsideRun::start(ProgramProcess& program, const std::vector<std::string>& args,
                       std::unique_ptr<ProgramScreen>* screen, std::string* why,
                       double* paintedMs) {
    // The pointer rests in the screen's corner, off the frame, so nothing
    // under it lights up.
    mInput->moveTo(0, 0);
    mWatch.drain();
    if (!program.start(mProgram, args, mEnv, why))
        return false;
    // The program leads its own process group, so its pid is also the group's id. It is set before
    // the wait for the frame, so a signal during those 30 s still ends the program.
    gProgramGroup = program.pid();
    bool mapped = false;
    if (!mWatch.waitPainted(program.pid(), 30'000, &mFrame, &mapped)) {
        *why = mapped ? "the program's frame was mapped but never drawn"
                      : "no window of the program was mapped within 30 s";
        return false;
    }
    if (paintedMs)
        *paintedMs = benchNowMs();
    *screen = std::make_unique<ProgramScreen>(mWatch, program.pid());
    return true;
}

bool OutsideRun::stop(ProgramProcess& program) {
    const bool ended = program.end();
    // Cleared after end, so a signal that arrives while the group is being ended still finds it.
    gProgramGroup = 0;
    if (mFrame)
        mWatch.waitDestroyed(mFrame, 5000);
    mFrame = 0;
    return ended;
}

void OutsideRun::saveScreen(ProgramScreen& screen, const char* step) {
    const QString folder = qEnvironmentVariable("DORVEX_BENCH_SCREENS");
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    screen.save(folder + u'/' + QString::fromLatin1(mCase) + u'-' + QString::fromLatin1(step) +
                QStringLiteral(".png"));
}

bool waitProgramSettled(ProgramProcess& program, ProgramScreen& screen, int quietMs, int timeoutMs,
                        const char* step, std::string* why, double* lastDrawnMs) {
    // cpuTicks is handed over as a callback, so waitSettled can weigh the program's CPU use along
    // with its drawing.
    if (screen.waitSettled([&program] { return program.cpuTicks(); }, quietMs, timeoutMs,
                           lastDrawnMs))
        return true;
    *why = std::string(program.running() ? "the program did not settle within " +
                                               std::to_string(timeoutMs / 1000) + " s after "
                                         : "the program ended after ") +
           step;
    return false;
}
