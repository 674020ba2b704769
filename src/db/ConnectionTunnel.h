#pragma once

namespace db {

struct ConnectionCore;
struct Outcome;

// When a failed call's link went through an SSH tunnel that has ended, the
// failure becomes a lost connection (SQLSTATE 08006) that gives ssh's reason.
void ExplainTunnelEnd(ConnectionCore& core, Outcome& o);

}  // namespace db
