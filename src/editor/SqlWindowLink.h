#pragma once

#include "db/SqlDialect.h"

#include <QString>
#include <functional>

// The way other windows reach the SQL window's InsertText without knowing the
// window: the SQL window registers its inserter here when it loads and clears
// it when it unloads.
void SetSqlWindowInserter(std::function<void(const QString&)> inserter);

// Inserts text into the SQL window after its selection; does nothing while no
// SQL window is registered.
void InsertIntoSqlWindow(const QString& text);

// The dialect the SQL window's quoting (Ctrl+') writes its string literal in.
// The SQL window is tied to no connection, so the frame says which: it
// registers a source here (the Database window the user worked in last).
// With none registered, or while no Database window is loaded, the source
// gives the plain form: only the single quote doubled.
void SetSqlWindowDialectSource(std::function<db::SqlDialect()> source);
db::SqlDialect SqlWindowDialect();
