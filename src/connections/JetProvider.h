#pragma once

#include <QString>
#include <QStringList>

// The Jet provider the connection string builders (Access, Generic, the Data
// Link's kinds) write: picked once at start-up from the providers offered.

// The newest Jet provider among the installed provider names:
// "Microsoft.Jet.OLEDB." + the version suffix of highest numeric value,
// "Microsoft.Jet.OLEDB.3.51" when none is newer.
QString DetectJetProvider(const QStringList& providerNames);

// Sets globals().jetProvider from the providers the data-access layer offers.
void DetectJetProvider();
