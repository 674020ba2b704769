#pragma once

#include "schema/SchemaLoader.h"

class ProgressRunner;

// A schema load shown by the progress dialog. Each walk of the loader is a
// run with a bar ("Reading table names...", "Reading field names..."); while
// a catalog is read before its walk, a run with that walk's message is shown,
// so Cancel works while the database answers. A run still open when this
// object goes is ended.
//
// A walk steps once per table or field, hundreds of thousands of times on a
// large database: the steps reach the dialog in a few dozen batches (each
// moves the bar and lets the dialog process its events), and a step between
// two batches answers with the dialog's last word on Cancel.
class SchemaProgressRun {
public:
    explicit SchemaProgressRun(ProgressRunner& runner);
    ~SchemaProgressRun();
    SchemaProgressRun(const SchemaProgressRun&) = delete;
    SchemaProgressRun& operator=(const SchemaProgressRun&) = delete;

    const SchemaProgress& progress() const { return mProgress; }

private:
    // Hands the steps not yet shown to the dialog; false once cancelled.
    bool flush();

    ProgressRunner& mRunner;
    SchemaProgress mProgress;
    bool mOpen = false;
    int mWalks = 0;           // walks ended so far: which message a catalog read shows
    qint64 mBatch = 1;        // steps per batch in this walk
    qint64 mPending = 0;      // steps taken and not yet shown
    bool mCancelled = false;  // the dialog's last answer
};
