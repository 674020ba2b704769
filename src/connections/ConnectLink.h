#pragma once

#include "connections/ConnectRequest.h"

#include <functional>

// How the Connect dialog reaches the windows it does not know: the Database
// window side registers a connector that creates a new Database window and
// runs its Connect (true when the connection is open), and the SQL window
// registers how it takes the focus after a successful connect.
using Connector = std::function<bool(const ConnectRequest&)>;

void SetConnector(Connector connector);
// The registered connector; empty while none is.
const Connector& RegisteredConnector();

void SetSqlWindowFocuser(std::function<void()> focuser);
// Gives the focus to the SQL window; does nothing while none is registered.
void FocusSqlWindow();
