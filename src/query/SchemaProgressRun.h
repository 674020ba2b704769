#pragma once

#include "schema/SchemaLoader.h"

class ProgressRunner;

// A schema load shown by the progress dialog. Each walk of the loader is a
// run with a bar ("Reading table names...", "Reading field names..."); while
// a catalog is read before its walk, a run with that walk's message is shown,
// so Cancel works while the database answers. A run still open when this
// object goes is ended.
class SchemaProgressRun {
public:
    explicit SchemaProgressRun(ProgressRunner& runner);
    ~SchemaProgressRun();
    SchemaProgressRun(const SchemaProgressRun&) = delete;
    SchemaProgressRun& operator=(const SchemaProgressRun&) = delete;

    const SchemaProgress& progress() const { return mProgress; }

private:
    ProgressRunner& mRunner;
    SchemaProgress mProgress;
    bool mOpen = false;
    int mWalks = 0;  // walks ended so far: which message a catalog read shows
};
