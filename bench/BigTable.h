#pragma once

#include <QByteArray>
#include <QString>

// The 1,000,000 x 8 table (or as many rows as asked) of the fetch and conversion cases ("big"),
// made in a new SQLite file, and the query that reads all of it.
constexpr int kBigTableRows = 1000000;
extern const char* const kBigTableQuery;
bool makeBigTable(const QString& path, int rows = kBigTableRows);

// Runs the statements of sql in the SQLite file at path (made when missing);
// false, with SQLite's message on stderr, when one fails.
bool runSqliteScript(const QString& path, const QByteArray& sql);

// Milliseconds of a steady clock, and the process's peak resident memory.
double benchNowMs();
long peakRssKib();
// A memory figure of this process's status ("VmRSS:", "VmHWM:"), in KiB, or
// of another process's status file (/proc/PID/status).
long procStatusKib(const char* field, const char* statusFile = "/proc/self/status");
