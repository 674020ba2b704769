#pragma once

#include "app/LibraryVersion.h"

// The library Excel workbooks are written with, as its module reports it
// (the module is opened to ask).
LibraryVersion XlsxWriterLibrary();
