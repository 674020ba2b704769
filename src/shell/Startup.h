#pragma once

#include <QStringList>

// Start-up: fixes the file locations (AppPaths), finds the Jet provider,
// installs the program's prompter and shows the frame, its SQL window holding
// the first of sqlFiles (the SQL files named on the command line).
void Main(const QStringList& sqlFiles = {});

class frmMDI;
// Opens the first of sqlFiles in the loaded frame's SQL window; false when
// there is none or it cannot be read (after the message Open shows).
bool OpenStartupFiles(frmMDI& frame, const QStringList& sqlFiles);

// Gives the application its display name, "Dorvex", which the platform shows
// for every window of the program.
void NameProgram();

// Creates the application, runs Main and the event loop until the frame closes.
int RunProgram(int argc, char** argv);
