#pragma once

#include "connections/ConnectRequest.h"

#include <functional>

// What the Connect dialog hands a connection to, given by the frame that
// opens it: connect creates a new Database window and runs its Connect (true
// when the connection is open), focusSqlWindow gives the SQL window the focus
// after a successful connect. Either may be empty.
using Connector = std::function<bool(const ConnectRequest&)>;

struct ConnectLink {
    Connector connect;
    std::function<void()> focusSqlWindow;
};
