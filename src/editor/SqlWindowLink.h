#pragma once

#include "db/SqlDialect.h"

#include <QString>
#include <functional>

// How other windows reach the SQL window without knowing it: the frame, which
// hosts it, hands these to the windows and commands that need them.

// Inserts text into the SQL window after its selection; the frame's does
// nothing while it has no SQL window.
using SqlWindowInserter = std::function<void(const QString& text)>;

// The dialect the SQL window's quoting (Ctrl+') writes its string literal in.
// The SQL window is tied to no connection, so the frame says which (the
// Database window the user worked in last). With none given, or while no
// Database window is loaded, the quoting takes the plain form: only the
// single quote doubled.
using SqlDialectSource = std::function<db::SqlDialect()>;
