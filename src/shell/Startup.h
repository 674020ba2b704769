#pragma once

#include <QStringList>

#include <functional>

class QWidget;

// Called with the frame just before it is first shown, so that a caller can
// watch its first paint (the start-up benchmark's own executable does).
using FrameWatcher = std::function<void(QWidget* frame)>;

class FontConfigAhead;

// Start-up: fixes the file locations (AppPaths), finds the Jet provider,
// installs the program's prompter and shows the frame, its SQL window holding
// the first of sqlFiles (the SQL files named on the command line). When fonts
// is given, the frame is shown once it has read the font configuration.
void Main(const QStringList& sqlFiles = {}, const FrameWatcher& beforeShow = {},
          FontConfigAhead* fonts = nullptr);

class frmMDI;
// Opens the first of sqlFiles in the loaded frame's SQL window; false when
// there is none or it cannot be read (after the message Open shows).
bool OpenStartupFiles(frmMDI& frame, const QStringList& sqlFiles);

// Gives the application its display name, "Dorvex", which the platform shows
// for every window of the program.
void NameProgram();

// Creates the application, runs Main and the event loop until the frame closes.
// A start where no session bus runs launches none (SessionBus.h).
int RunProgram(int argc, char** argv, const FrameWatcher& beforeShow = {});
