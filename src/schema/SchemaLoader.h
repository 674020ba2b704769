#pragma once

#include <QString>

#include <functional>

class CatalogSource;
class SchemaModel;

// The progress display a load reports to; empty members are skipped (no
// display, never cancelled).
struct SchemaProgress {
    // A run starts: its message and the number of steps.
    std::function<void(const QString& message, qint64 maximum)> begin;
    // Steps done; false when the user pressed Cancel.
    std::function<bool(qint64 steps)> advance;
    std::function<void()> end;
    // Called while a catalog is read; false when the user pressed Cancel.
    std::function<bool()> yield;
};

struct SchemaLoadOutcome {
    enum Status {
        Complete,
        Cancelled,  // the tree shows what was read; not to be saved
        Failed,     // message says why; the tree keeps what could be read
    };
    Status status = Complete;
    QString message;  // for Failed: "Unable to get database schema information: " + reason
    bool complete() const { return status == Complete; }
};

// Reads the tables and their fields from source into the database node under
// key (which must exist), replacing its content; the node moves to the end
// of the top level when it had tables. Tables are in name order, fields in
// column order. Two steps, each under its own progress run: "Reading table
// names..." and "Reading field names...". A cancel while tables are walked
// still reads the fields of the tables so far. When the table list cannot be
// read the tree is left as it was; when the column list cannot be read the
// tables stay, without fields.
SchemaLoadOutcome LoadSchema(SchemaModel& model, const QString& key, CatalogSource& source,
                             const SchemaProgress& progress = {});
