#pragma once

#include <QByteArray>

// The session D-Bus, for the program started where none runs (under xvfb-run,
// in CI, over SSH). Qt asks for it at start-up (the accessibility bridge, the
// platform theme's global menu), and libdbus, told of no bus, autolaunches
// one through dbus-launch: a dbus-daemon that outlives the program, one more
// for every start. The program never autolaunches one: where no bus is
// named and the user has no bus of the session ($XDG_RUNTIME_DIR/bus), the
// address is set to one that names none, so whatever asks for the bus (the
// keyring module too, which then says there is no keyring) finds none at once.

// The address to give DBUS_SESSION_BUS_ADDRESS for a start with the given
// variables, or empty where the bus they name (or libdbus finds) is kept.
QByteArray SessionBusAddressToSet(const QByteArray& sessionBusAddress,
                                  const QByteArray& runtimeFolder);

// Applies SessionBusAddressToSet to the process's environment. Called first
// at start-up, before any thread reads the environment.
void KeepSessionBusFromAutolaunching();
