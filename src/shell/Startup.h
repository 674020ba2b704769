#pragma once

// Start-up: fixes the file locations next to the executable, finds the Jet
// provider, installs the program's prompter and shows the frame.
void Main();

// Gives the application its display name, "Dorvex", which the platform shows
// for every window of the program.
void NameProgram();

// Creates the application, runs Main and the event loop until the frame closes.
int RunProgram(int argc, char** argv);
