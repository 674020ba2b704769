#pragma once

#include "connections/SavedConnection.h"

#include <QByteArray>
#include <QList>

// A settings file holding these saved connections, written as a user's own
// hand-written file may be: the connection strings whole, passwords and all
// (SettingsFile::save would strip them, and tests have no keyring).
QByteArray savedConnectionsXml(const QList<SavedConnection>& entries);
