/*
 * Opens the client library through QLibrary and, on failure, keeps a message with the loader's
 * reason for load() to pass on.
 */
#include "query/db/ClientLibrary.h"

namespace db {

ClientLibrary::ClientLibrary(const char* name, int majorVersion, const char* label)
    : mLibrary(QLatin1String(name), majorVersion), mLabel(label) {}

bool ClientLibrary::open() {
    if (mLibrary.load())
        return true;
    mError = QStringLiteral("The %1 library could not be loaded: %2")
                 .arg(QLatin1String(mLabel), mLibrary.errorString());
    return false;
}

}  // namespace db
