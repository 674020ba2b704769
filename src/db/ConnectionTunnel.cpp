// The SSH tunnel's part in a connection's life: opened before the driver
// connects, its end reported with the failure it caused.
#include "db/ConnectionTunnel.h"
#include "db/ConnectionCore.h"
#include "db/Outcome.h"
#include "db/SshTunnel.h"
#include "db/TlsFailure.h"

#include <QMutexLocker>

#include <algorithm>
#include <iterator>

namespace db {

ConnectionParams ConnectionCore::openTunnel(const ConnectionParams& params) {
    {
        std::unique_ptr<SshTunnel> old;
        QMutexLocker c(&cancelLock);
        old = std::move(tunnel);
    }
    const std::optional<SshTunnelSpec> spec = SshTunnelSpec::from(params);
    if (!spec)
        return params;
    const TunnelTarget target = TunnelTargetOf(params);
    std::unique_ptr<SshTunnel> opened = SshTunnel::open(*spec, target, cancelRequested);
    const ConnectionParams through(
        DriverStringThroughTunnel(params, target, opened->folder(), opened->localPort()));
    QMutexLocker c(&cancelLock);
    tunnel = std::move(opened);
    tunnelSkipsTlsHostName = target.hostNameUnchecked;
    return through;
}

void ExplainTunnelEnd(ConnectionCore& core, Outcome& o) {
    if (o.ok || !o.error || !core.tunnel)
        return;
    // A link the driver lost (SQLSTATE class 08, or the MariaDB and MySQL
    // clients' "server has gone away", "lost connection", read and write errors)
    // may be the tunnel's doing; ssh ends moments after the link it carried.
    // A copy: o.error is replaced below, and the diagnostics are matched to it.
    const DbError e = *o.error;
    // A refused certificate came through a working tunnel: said at once.
    if (!tlsFailureWords(e.description).isEmpty())
        return;
    static constexpr qint32 kLostLinkCodes[] = {2006, 2013, 2055, 5013, 5014};
    const bool lostLink = e.sqlState.startsWith(QLatin1String("08")) ||
                          std::find(std::begin(kLostLinkCodes), std::end(kLostLinkCodes),
                                    e.nativeError) != std::end(kLostLinkCodes);
    if (!core.tunnel->waitEnded(lostLink ? 5000 : 0))
        return;
    DbError lost = e;
    lost.sqlState = QStringLiteral("08006");
    lost.description =
        e.description.trimmed() + QStringLiteral("\nThe SSH tunnel through %1 has ended: %2")
                                      .arg(core.tunnel->describe(), core.tunnel->endReason());
    o.error = std::make_shared<DbError>(lost);
    for (DbError& d : o.diagnostics) {
        if (!d.warning && d.number == e.number && d.description == e.description) {
            d = lost;
            return;
        }
    }
    o.diagnostics.append(lost);
}

}  // namespace db
