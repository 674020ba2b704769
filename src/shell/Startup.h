#pragma once

#include <QStringList>

#include <functional>

class QWidget;

// Called with the frame just before it is first shown, so that a caller can
// watch its first paint (the start-up benchmark's own executable does).
using FrameWatcher = std::function<void(QWidget* frame)>;

class FontConfigAhead;

// Start-up: fixes the file locations (AppPaths), finds the Jet provider,
// installs the program's prompter and shows the frame; once it has painted,
// ContinueStartup opens files (the files named on the command line). When
// fonts is given, the frame is shown once it has read the font configuration.
void Main(const QStringList& files = {}, const FrameWatcher& beforeShow = {},
          FontConfigAhead* fonts = nullptr);

class frmMDI;
// Opens the first of sqlFiles in the loaded frame's SQL window; false when
// there is none or it cannot be read (after the message Open shows).
bool OpenStartupFiles(frmMDI& frame, const QStringList& sqlFiles);

// Opens each of databaseFiles in a Database window of its own, as File >
// Open Database File does; the number of windows opened.
int OpenStartupDatabases(frmMDI& frame, const QStringList& databaseFiles);

// The start-up once the frame has painted: the database files among files
// (told by their content or their name) open as Database windows, the first
// of the others in the SQL window, and then the Connect dialog comes, unless
// a Database window opened: whatever the user answered about a file.
void ContinueStartup(frmMDI& frame, const QStringList& files);

// Gives the application its display name, "Dorvex", which the platform shows
// for every window of the program.
void NameProgram();

// Creates the application, runs Main and the event loop until the frame closes.
// A start where no session bus runs launches none (SessionBus.h).
int RunProgram(int argc, char** argv, const FrameWatcher& beforeShow = {});
