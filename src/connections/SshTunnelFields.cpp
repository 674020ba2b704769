/*
 * Carries the SSH tunnel settings from a connection string into a builder's fields and back. Both
 * directions use the same key constants and treat the agent as on by default, so the two functions
 * have to change together.
 */
#include "connections/SshTunnelFields.h"

#include "connections/CnStrBuilder.h"
#include "connections/ConnectionString.h"
#include "db/SshTunnelSpec.h"

void SshTunnelFields::read(const CnStrPairs& pairs, CnStrBuilder& builder) {
    builder.setField("txtSshHost", GetCnStrValue(pairs, {db::SshKeys::kHost}));
    builder.setField("txtSshPort", GetCnStrValue(pairs, {db::SshKeys::kPort}));
    builder.setField("txtSshUser", GetCnStrValue(pairs, {db::SshKeys::kUser}));
    builder.setField("txtSshKeyFile", GetCnStrValue(pairs, {db::SshKeys::kKeyFile}));
    const QString agent = GetCnStrValue(pairs, {db::SshKeys::kAgent}).trimmed();
    // Only No, 0 or False turns the agent off; an empty value leaves the box checked.
    builder.setFlag("chkSshAgent",
                    agent.compare(QLatin1String("No"), Qt::CaseInsensitive) != 0 &&
                        agent != QLatin1String("0") &&
                        agent.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0);
}

void SshTunnelFields::compose(const CnStrBuilder& builder, QString& cnStr) {
    const QString host = builder.field("txtSshHost").trimmed();
    // A host of blanks counts as none, and then the port, user and key file are dropped too.
    if (host.isEmpty())
        return;
    AppendCnStrPair(cnStr, db::SshKeys::kHost, host);
    AppendCnStrPair(cnStr, db::SshKeys::kPort, builder.field("txtSshPort").trimmed());
    AppendCnStrPair(cnStr, db::SshKeys::kUser, builder.field("txtSshUser").trimmed());
    AppendCnStrPair(cnStr, db::SshKeys::kKeyFile, builder.field("txtSshKeyFile").trimmed());
    // Only the departure from the default is written, which read() turns back into an unchecked
    // box.
    if (!builder.flag("chkSshAgent"))
        AppendCnStrPair(cnStr, db::SshKeys::kAgent, QStringLiteral("No"));
}
