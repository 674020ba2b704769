/*
 * Turns a string into fields and back; takeTunnel must come before begin, or the tunnel's fields
 * stay unread.
 */
#include "connections/CnStrBuilder.h"

#include "connections/ConnectionString.h"
#include "connections/SshTunnelFields.h"

void CnStrBuilder::begin(const QString& cnStr) {
    mCnStr = cnStr;
    mFields.clear();
    const CnStrPairs pairs = ParseCnStr(cnStr);
    readBack(pairs);
    if (mTunnel)
        SshTunnelFields::read(pairs, *this);
}

bool CnStrBuilder::accept() {
    if (!isValid())
        return false;
    // Replaces the whole string, so the tunnel's pairs can only be added afterwards.
    mCnStr = compose();
    if (mTunnel)
        SshTunnelFields::compose(*this, mCnStr);
    return true;
}
