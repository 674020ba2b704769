/*
 * Initializes OpenSSL once per process, without its exit handler, whichever thread calls.
 */
#include "db/OdbcOpenSsl.h"

#include <openssl/crypto.h>

#include <mutex>

namespace db {

void KeepOpenSslUntilTheEnd() {
    static std::once_flag once;
    std::call_once(once, [] { OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr); });
}

}  // namespace db
