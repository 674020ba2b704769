/*
 * Holds two process-wide callbacks in function-local statics, each built on first use, so
 * registration does not depend on static initialisation order; a later registration replaces the
 * earlier one.
 */
#include "connections/ConnectLink.h"

namespace {

Connector& connectorSlot() {
    static Connector connector;
    return connector;
}

std::function<void()>& focuserSlot() {
    static std::function<void()> focuser;
    return focuser;
}

}  // namespace

void SetConnector(Connector connector) {
    connectorSlot() = std::move(connector);
}

const Connector& RegisteredConnector() {
    return connectorSlot();
}

void SetSqlWindowFocuser(std::function<void()> focuser) {
    focuserSlot() = std::move(focuser);
}

void FocusSqlWindow() {
    if (focuserSlot())
        focuserSlot()();
}
