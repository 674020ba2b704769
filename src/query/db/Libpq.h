#pragma once

#include <libpq-fe.h>

#include "query/db/ClientLibrary.h"

#include <QString>

namespace db {

// The libpq functions the PostgreSQL driver calls.
#define DORVEX_LIBPQ_FUNCTIONS(X) \
    X(PQcancel)                   \
    X(PQclear)                    \
    X(PQcmdStatus)                \
    X(PQcmdTuples)                \
    X(PQconnectPoll)              \
    X(PQconnectStartParams)       \
    X(PQdb)                       \
    X(PQerrorMessage)             \
    X(PQexec)                     \
    X(PQexecParams)               \
    X(PQfinish)                   \
    X(PQfmod)                     \
    X(PQfname)                    \
    X(PQfreeCancel)               \
    X(PQfreemem)                  \
    X(PQftable)                   \
    X(PQftablecol)                \
    X(PQftype)                    \
    X(PQgetCancel)                \
    X(PQgetCopyData)              \
    X(PQgetResult)                \
    X(PQgetisnull)                \
    X(PQgetlength)                \
    X(PQgetvalue)                 \
    X(PQnfields)                  \
    X(PQntuples)                  \
    X(PQparameterStatus)          \
    X(PQpass)                     \
    X(PQputCopyEnd)               \
    X(PQresultErrorField)         \
    X(PQresultErrorMessage)       \
    X(PQresultStatus)             \
    X(PQsendQuery)                \
    X(PQsetNoticeReceiver)        \
    X(PQsetSingleRowMode)         \
    X(PQsocket)                   \
    X(PQstatus)                   \
    X(PQtransactionStatus)

// libpq, opened when the first PostgreSQL connection opens (it brings some
// twenty libraries: TLS, Kerberos, LDAP). Calls go through this table.
struct Libpq {
    DORVEX_LIBPQ_FUNCTIONS(DORVEX_FUNCTION_SLOT)
};

// Opens libpq once, from any thread. False, with the reason in *error, when
// the library or one of its functions is missing.
bool LoadLibpq(QString* error);

// The loaded functions; only valid after LoadLibpq has returned true.
const Libpq& pq();

}  // namespace db
