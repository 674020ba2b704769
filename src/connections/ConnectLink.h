#pragma once

#include "connections/ConnectRequest.h"

#include <functional>

class ProgressRunner;

// What the Connect dialog hands a connection to, given by the frame that
// opens it: connect creates a new Database window and runs its Connect (true
// when the connection is open), focusSqlWindow gives the SQL window the focus
// after a successful connect, progress gives the progress dialog the data-link
// dialog's test connection runs under. Any may be empty.
using Connector = std::function<bool(const ConnectRequest&)>;

struct ConnectLink {
    Connector connect;
    std::function<void()> focusSqlWindow;
    std::function<ProgressRunner&()> progress;
};
