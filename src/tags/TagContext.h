#pragma once

#include "db/SqlDialect.h"

#include <QString>

#include <functional>

class TagRecordSource;
class TagStore;

// Where a substitution takes its values from. Everything may be left empty:
// no records source means no records are shown, no store means the
// program-wide one, no yield means the run is never cancelled, no value
// commit means none is asked for, and the clipboard falls back to the
// registered reader (TagHooks.h). The dialect is that of the connection the SQL will run on
// (SQLite's when none is given).
struct TagContext {
    const TagRecordSource* records = nullptr;
    const TagStore* store = nullptr;
    // How the values are written: string literals, Booleans, binary values.
    db::SqlDialect dialect;
    // The progress dialog's Yield: false when the user pressed Cancel.
    std::function<bool()> yield;
    std::function<QString()> clipboardText;
    // Commits a value typed for the tag with this key but not yet confirmed:
    // the frame's tags sidebar, through the Database window's session.
    std::function<void(const QString& key)> confirmTagValue;
};
