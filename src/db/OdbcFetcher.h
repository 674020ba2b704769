#pragma once

#include "db/OdbcReadPlan.h"
#include "db/ResultSink.h"

#include <memory>

namespace db {

class OdbcSession;
class OdbcStatement;

// Reads the rows of a statement's current result into a column store. The
// columns the driver can bind are read from bound buffers, a block of rows
// per SQLFetch where nothing in the block needs SQLGetData; values longer
// than their buffer, and columns that cannot be bound, are read with
// SQLGetData into a buffer that grows to the value's size. A driver that
// says nothing of its SQLGetData extensions (MDBTools) is read value by
// value with SQLGetData, as any ODBC driver allows. Bindings and statement
// attributes are undone when the fetcher ends.
class OdbcFetcher {
public:
    OdbcFetcher(OdbcSession& session, OdbcStatement& st);
    ~OdbcFetcher();
    OdbcFetcher(const OdbcFetcher&) = delete;
    OdbcFetcher& operator=(const OdbcFetcher&) = delete;

    // The result's fields, and the plan of how their values are read.
    ResultShape describe();
    // Appends rows until the end or until the sink says stop.
    void fetch(ColumnStore& store, ResultSink& sink);
    // How the rows were read (after fetch: as far as the driver accepted it).
    const OdbcReadPlan& plan() const;

private:
    class Reader;
    std::unique_ptr<Reader> d;
};

}  // namespace db
