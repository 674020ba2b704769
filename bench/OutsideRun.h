#pragma once

#include "ProgramProcess.h"
#include "ProgramScreen.h"
#include "X11Input.h"
#include "X11PaintWatch.h"
#include "XvfbServer.h"

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the cases that work the whole program from outside share: the
// program's folder copied into a temporary folder with a home of its own
// (ProgramSandbox), a private X server with a watch on its screen and its
// XTEST keyboard, and the start and end of the program on it.
class OutsideRun {
public:
    explicit OutsideRun(const char* caseName) : mCase(caseName) {}
    ~OutsideRun();
    OutsideRun(const OutsideRun&) = delete;
    OutsideRun& operator=(const OutsideRun&) = delete;

    // Lays out the folder and starts the server; false with *why set. Until
    // this object goes, a SIGTERM, SIGINT or SIGHUP that ends the case ends
    // the program and the server first.
    bool setUp(std::string* why);

    // The temporary folder the case may keep its files in.
    QString folder() const { return mTemp.path(); }

    // Starts the program with args and waits up to 30 s for its frame to be
    // mapped and drawn into (*paintedMs is when that was seen, benchNowMs);
    // the program's screen is then watched through *screen. False with *why
    // set.
    bool start(ProgramProcess& program, const std::vector<std::string>& args,
               std::unique_ptr<ProgramScreen>* screen, std::string* why,
               double* paintedMs = nullptr);

    // Ends the program and waits for its frame to go.
    bool stop(ProgramProcess& program);

    X11Input& input() { return *mInput; }

    // With DORVEX_BENCH_SCREENS naming a folder, saves the screen there as
    // <case>-<step>.png, to see what a failed wait left on it.
    void saveScreen(ProgramScreen& screen, const char* step);

private:
    const char* mCase;
    QTemporaryDir mTemp;
    std::string mProgram;
    std::vector<std::string> mEnv;
    XvfbServer mServer;
    X11PaintWatch mWatch;
    std::unique_ptr<X11Input> mInput;
    uint32_t mFrame = 0;
};

// Waits up to timeoutMs for the program to settle (ProgramScreen::waitSettled,
// quiet for quietMs); on a timeout, *why says which step did not end.
bool waitProgramSettled(ProgramProcess& program, ProgramScreen& screen, int quietMs, int timeoutMs,
                        const char* step, std::string* why, double* lastDrawnMs = nullptr);
