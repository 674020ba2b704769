// The program's start-up, run to the first paint of its frame: the same code
// as the program's main, built from the frame's library, with a probe on the
// frame that reports the time of its first paint and ends the process. The
// start-up benchmark times it, and the start-up tests run it where they need
// a program that ends once its frame has painted.
#include "FirstPaintProbe.h"
#include "shell/Startup.h"

int main(int argc, char** argv) {
    return RunProgram(argc, argv, [](QWidget* frame) { FirstPaintProbe::watch(frame); });
}
