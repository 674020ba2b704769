/*
 * Picks one Jet provider name from a list and stores it in the globals. Each name passes a prefix
 * check and a version check, then its suffix competes as a number against the best so far. The
 * search starts from 3.51, so an empty list still gives a usable name.
 */
#include "connections/JetProvider.h"

#include "app/AppGlobals.h"
#include "db/Providers.h"

namespace {

const QString kPrefix = QStringLiteral("Microsoft.Jet.OLEDB.");

// An empty suffix passes too, but its value of 0 never beats 3.51.
bool isVersionText(const QString& suffix) {
    for (const QChar c : suffix)
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('.'))
            return false;
    return true;
}

// The leading decimal number: digits with at most one point; "4.0.1" is 4.0,
// an empty text or a lone point 0.
double versionValue(const QString& suffix) {
    qsizetype end = 0;
    bool point = false;
    for (; end < suffix.size(); ++end) {
        const QChar c = suffix.at(end);
        if (c == QLatin1Char('.')) {
            if (point)
                break;
            point = true;
        } else if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
            break;
        }
    }
    // A bare point at either end is completed or dropped: ".5" is read as 0.5 and "4." as 4.
    QString number = suffix.left(end);
    if (number.startsWith(QLatin1Char('.')))
        number.prepend(QLatin1Char('0'));
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    bool ok = false;
    const double v = number.toDouble(&ok);  // C locale: the point is the separator
    return ok ? v : 0.0;
}

}  // namespace

QString DetectJetProvider(const QStringList& providerNames) {
    QString best = QStringLiteral("3.51");
    double bestValue = versionValue(best);
    for (QString name : providerNames) {
        // Anything from an embedded NUL on is cut, since it would fail the version check.
        const qsizetype nul = name.indexOf(QChar(0));
        if (nul >= 0)
            name.truncate(nul);
        if (name.left(kPrefix.size()).toUpper() != kPrefix.toUpper())
            continue;
        const QString suffix = name.mid(kPrefix.size());
        if (!isVersionText(suffix))
            continue;
        const double value = versionValue(suffix);
        // Compared as numbers, 10.0 beats 4.0, though 4.10 counts as 4.1. On a tie the earlier
        // name's suffix stays.
        if (value > bestValue) {
            best = suffix;
            bestValue = value;
        }
    }
    return kPrefix + best;
}

void DetectJetProvider() {
    // Start-up never fails here: without a provider list the oldest version stays.
    try {
        globals().jetProvider = DetectJetProvider(db::ProviderNames());
    } catch (...) {
        globals().jetProvider = DetectJetProvider(QStringList());
    }
}
