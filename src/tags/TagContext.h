#pragma once

#include "db/SqlDialect.h"

#include <QString>

#include <functional>

class TagRecordSource;
class TagStore;

// What the field value sets ({%=Field%}, {*=Field*}) of one substitution
// took, so that the preview can say it before the statement runs: every set
// of a statement takes the same records.
struct TagValueSets {
    int sets = 0;           // field value sets substituted
    qint64 records = 0;     // the records the last of them took
    bool selected = false;  // they were the grid's selection, not all records
};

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
    // When given, the substitution counts its field value sets here.
    TagValueSets* valueSets = nullptr;
};
