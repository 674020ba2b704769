#include "shell/SessionBus.h"

#include <sys/stat.h>
#include <QtGlobal>

QByteArray SessionBusAddressToSet(const QByteArray& sessionBusAddress,
                                  const QByteArray& runtimeFolder) {
    if (!sessionBusAddress.isEmpty())
        return {};
    // The user's bus of the session, which libdbus looks for itself when no
    // address is named.
    if (!runtimeFolder.isEmpty()) {
        struct stat st {};
        const QByteArray socket = runtimeFolder + "/bus";
        if (::stat(socket.constData(), &st) == 0 && S_ISSOCK(st.st_mode))
            return {};
    }
    // An address of no known kind: connecting fails at once, and nothing is
    // launched.
    return QByteArrayLiteral("disabled:");
}

void KeepSessionBusFromAutolaunching() {
    const QByteArray address =
        SessionBusAddressToSet(qgetenv("DBUS_SESSION_BUS_ADDRESS"), qgetenv("XDG_RUNTIME_DIR"));
    if (!address.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
}
