#pragma once

#include "app/LibraryVersion.h"

#include <QList>

// Every library the program is built on, with the version found at run time
// and its licence, in the order the About box lists them.
QList<LibraryVersion> AboutLibraries();

// One line of the About box's list: "SQLite 3.40.1 (public domain)", or the
// name with the reason it could not be asked.
QString AboutLibraryLine(const LibraryVersion& library);
