#pragma once

#include <QString>

// The 1,000,000 x 8 table of the fetch and conversion cases ("big"), made in
// a new SQLite file, and the query that reads all of it.
constexpr int kBigTableRows = 1000000;
extern const char* const kBigTableQuery;
bool makeBigTable(const QString& path);

// Milliseconds of a steady clock, and the process's peak resident memory.
double benchNowMs();
long peakRssKib();
