#pragma once

#include <QString>
#include <QStringList>

// The newest Jet provider among the installed provider names:
// "Microsoft.Jet.OLEDB." + the version suffix of highest numeric value,
// "Microsoft.Jet.OLEDB.3.51" when none is newer.
QString DetectJetProvider(const QStringList& providerNames);

// Sets globals().jetProvider from the providers the data-access layer offers.
void DetectJetProvider();
