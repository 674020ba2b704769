#include "db/SshAskpass.h"
#include "shell/Startup.h"

int main(int argc, char** argv) {
    // Started by ssh to ask the user a question of an SSH tunnel: the
    // question goes to the running program, nothing else starts.
    if (SshAskpass::isAskpassCall())
        return SshAskpass::run(argc, argv);
    return RunProgram(argc, argv);
}
