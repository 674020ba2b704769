#pragma once

#include <QString>
#include <functional>

// The way other windows reach the SQL window's InsertText without knowing the
// window: the SQL window registers its inserter here when it loads and clears
// it when it unloads.
void SetSqlWindowInserter(std::function<void(const QString&)> inserter);

// Inserts text into the SQL window after its selection; does nothing while no
// SQL window is registered.
void InsertIntoSqlWindow(const QString& text);
