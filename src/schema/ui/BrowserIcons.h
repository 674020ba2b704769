#pragma once

#include "schema/SchemaNodes.h"

#include <QIcon>

// The pictures of the browser's nodes: a drum for a database, a grid for a
// table, a column for a field. They are drawn at whatever size the tree asks
// for, in the palette's colours; nothing is read from files.
QIcon BrowserNodeIcon(SchemaNodeKind kind);
