#pragma once

namespace db {

// ODBC drivers that speak TLS (MariaDB's, PostgreSQL's) keep their state
// through OpenSSL, whose exit handler frees the state of every thread. A
// worker thread may still be freeing its own as the program ends (one
// abandoned on a silent server is still in its call): the same memory freed
// twice. OpenSSL is told to leave its state to the end of the process
// instead, before any driver first uses it; the PostgreSQL driver does the
// same for libpq.
void KeepOpenSslUntilTheEnd();

}  // namespace db
