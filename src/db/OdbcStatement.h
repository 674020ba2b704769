#pragma once

#include <QString>
#include <QtGlobal>

namespace db {

class OdbcSession;

// One statement handle of an ODBC session, freed at the end of its scope.
// While running() is set, the session's cancel() may SQLCancel it from
// another thread. The handle is the driver manager's SQLHSTMT.
class OdbcStatement {
public:
    explicit OdbcStatement(OdbcSession& session);
    ~OdbcStatement();
    OdbcStatement(const OdbcStatement&) = delete;
    OdbcStatement& operator=(const OdbcStatement&) = delete;

    void* handle() const { return mHandle; }
    OdbcSession& session() const { return mSession; }
    void setRunning(bool on);
    // Reads the statement's diagnostics after a call (see OdbcSession::check).
    bool check(short rc, bool quiet = false);

    // Column values of the current row (ODBC: in increasing column order).
    // A text column, whole, in pieces when long.
    QString text(unsigned short col, bool* isNull = nullptr);
    // An integer column; fallback when null.
    qint64 integer(unsigned short col, qint64 fallback = 0, bool* isNull = nullptr);

private:
    OdbcSession& mSession;
    void* mHandle = nullptr;
};

}  // namespace db
