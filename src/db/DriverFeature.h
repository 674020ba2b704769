#pragma once

namespace db {

// What a driver's session can do beyond what every session does, asked of
// it with DriverSession::hasFeature and exposed by Connection::hasFeature.
enum class DriverFeature {
    // A statement runs on the connection's worker while the user-interface
    // thread goes on, and Cancel can end it: the program waits for it with
    // Cancel offered. Without it the program waits in place, Cancel disabled.
    AsyncExecution,
};

}  // namespace db
