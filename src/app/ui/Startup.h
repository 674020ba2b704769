#pragma once

// Creates the application, runs Main and the event loop until the frame closes.
int RunProgram(int argc, char** argv);
