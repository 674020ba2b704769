#pragma once

#include "OutsideRun.h"

#include <cstdint>
#include <string>
#include <vector>

// The steps of a query typed into the program from outside: the program was
// started on a database file and an SQL file (OutsideRun::start), so it shows
// a Database window and the statement in the SQL window.

// When the first of the drawing drawn (in the order read) over area was
// read; the last drawing's time when none was over it.
double firstOver(const std::vector<ProgramScreen::Damage>& drawn, const ScreenRect& area);

// Writes the statement's SQL file at path (the program is started on it).
bool writeSqlFile(const QString& path, const char* sql);

// Waits for the program to settle after opening the files, gives its frame
// the keyboard focus (the pointer resting outside it) and selects the SQL
// window's text with Ctrl+A. *shown is the frame's image then. False with
// *why set when a step did not happen.
bool selectSqlText(OutsideRun& run, ProgramProcess& program, ProgramScreen& screen,
                   std::vector<uint32_t>* shown, std::string* why);

// Sends F5 and waits up to 60 s for the first screen with the records: a
// tall band of the frame changed from before (the frame's image before F5)
// and showing something. *sentMs is when F5 was sent, *firstPaintMs the
// milliseconds from then to that screen, *grid the band on the screen.
bool runToFirstRecords(OutsideRun& run, ProgramScreen& screen, const std::vector<uint32_t>& before,
                       double* sentMs, double* firstPaintMs, ScreenRect* grid, std::string* why);

// Gives the frame the keyboard focus, sends F5 and waits for the run to
// end: the program has spent at least minTicks of CPU on it (within 30 s),
// then rests (ProgramScreen::waitSettled for quietMs, within timeoutMs of F5).
bool runToEnd(OutsideRun& run, ProgramProcess& program, ProgramScreen& screen, long minTicks,
              int quietMs, int timeoutMs, std::string* why);
