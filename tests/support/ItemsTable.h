#pragma once

#include <QString>

// The SQLite file the session and Database window tests read: a table items
// (id, name, price, flag) of three rows, apple, O'Brien (a quote to escape)
// and pear (no price). Makes the file at path and returns its connection
// string (made when missing).
QString itemsDatabase(const QString& path);
