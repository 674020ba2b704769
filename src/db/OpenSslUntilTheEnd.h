#pragma once

// Included only by the driver modules that link OpenSSL (PostgreSQL's, for
// libpq; ODBC's, for the drivers that speak TLS through it).
#include <openssl/crypto.h>

#include <mutex>

namespace db {

// OpenSSL's exit handler frees the state of every thread. A connection's
// worker may still be freeing its own as the program ends (one closed just
// before, or abandoned on a silent server and still in its call): the same
// memory freed twice. OpenSSL is told to leave its state to the end of the
// process instead; call it before the client library first uses OpenSSL.
inline void KeepOpenSslUntilTheEnd() {
    static std::once_flag once;
    std::call_once(once, [] { OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr); });
}

}  // namespace db
