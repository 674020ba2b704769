/*
 * Checks how one Jet provider name is chosen from a list of provider names. A table drives the
 * overload that takes the list and returns the name; a last test checks that the overload without
 * arguments stores the same choice in the globals.
 */
#include "connections/JetProvider.h"
#include "app/AppGlobals.h"
#include "db/Providers.h"

#include <gtest/gtest.h>

namespace {

struct JetCase {
    const char* what;
    // In the order they are listed, which decides between equal versions.
    QStringList keys;
    const char* expected;
};

}  // namespace

TEST(DetectJetProvider, PicksTheNewestQualifyingKey) {
    const QString nul(QChar(0));
    // 3.51 is the starting choice, and a key replaces it only with a higher number after the
    // prefix. The number is read as a decimal, so 3.6 beats 3.51 but 3.5 does not. "4.0.1" counts
    // as 4.0: it ties with "4.0", the earlier of the two wins, and 4.5 beats both. A letter in the
    // suffix rules the key out. The result has the prefix in its usual case but the suffix as
    // found, so "4.00" stays "4.00".
    const JetCase cases[] = {
        {"no keys at all", {}, "Microsoft.Jet.OLEDB.3.51"},
        {"no Jet key", {"SQLite", "MSDASQL", "SQLOLEDB"}, "Microsoft.Jet.OLEDB.3.51"},
        {"only 3.51", {"Microsoft.Jet.OLEDB.3.51"}, "Microsoft.Jet.OLEDB.3.51"},
        {"3.51 and 4.0",
         {"Microsoft.Jet.OLEDB.3.51", "Microsoft.Jet.OLEDB.4.0"},
         "Microsoft.Jet.OLEDB.4.0"},
        {"4.0 listed first",
         {"Microsoft.Jet.OLEDB.4.0", "Microsoft.Jet.OLEDB.3.51"},
         "Microsoft.Jet.OLEDB.4.0"},
        {"capital prefix", {"MICROSOFT.JET.OLEDB.4.0"}, "Microsoft.Jet.OLEDB.4.0"},
        {"lower-case prefix", {"microsoft.jet.oledb.4.0"}, "Microsoft.Jet.OLEDB.4.0"},
        {"letter in suffix", {"Microsoft.Jet.OLEDB.4.0a"}, "Microsoft.Jet.OLEDB.3.51"},
        {"word suffix", {"Microsoft.Jet.OLEDB.Latest"}, "Microsoft.Jet.OLEDB.3.51"},
        {"4.0.1 alone", {"Microsoft.Jet.OLEDB.4.0.1"}, "Microsoft.Jet.OLEDB.4.0.1"},
        {"earlier 4.0 beats 4.0.1",
         {"Microsoft.Jet.OLEDB.4.0", "Microsoft.Jet.OLEDB.4.0.1"},
         "Microsoft.Jet.OLEDB.4.0"},
        {"earlier 4.0.1 beats 4.0",
         {"Microsoft.Jet.OLEDB.4.0.1", "Microsoft.Jet.OLEDB.4.0"},
         "Microsoft.Jet.OLEDB.4.0.1"},
        {"higher value beats 4.0.1",
         {"Microsoft.Jet.OLEDB.4.0.1", "Microsoft.Jet.OLEDB.4.5"},
         "Microsoft.Jet.OLEDB.4.5"},
        {"numeric not by parts", {"Microsoft.Jet.OLEDB.3.6"}, "Microsoft.Jet.OLEDB.3.6"},
        {"3.5 is older than 3.51", {"Microsoft.Jet.OLEDB.3.5"}, "Microsoft.Jet.OLEDB.3.51"},
        {"12.0 beats 4.0",
         {"Microsoft.Jet.OLEDB.4.0", "Microsoft.Jet.OLEDB.12.0"},
         "Microsoft.Jet.OLEDB.12.0"},
        {"tie with 3.51 keeps 3.51", {"Microsoft.Jet.OLEDB.03.510"}, "Microsoft.Jet.OLEDB.3.51"},
        {"empty suffix is 0", {"Microsoft.Jet.OLEDB."}, "Microsoft.Jet.OLEDB.3.51"},
        {"lone point is 0", {"Microsoft.Jet.OLEDB.."}, "Microsoft.Jet.OLEDB.3.51"},
        {"leading point", {"Microsoft.Jet.OLEDB..5"}, "Microsoft.Jet.OLEDB.3.51"},
        {"trailing point", {"Microsoft.Jet.OLEDB.4."}, "Microsoft.Jet.OLEDB.4."},
        {"prefix without point", {"Microsoft.Jet.OLEDB4.0"}, "Microsoft.Jet.OLEDB.3.51"},
        {"too short", {"Microsoft.Jet"}, "Microsoft.Jet.OLEDB.3.51"},
        {"other provider prefix", {"Microsoft.ACE.OLEDB.12.0"}, "Microsoft.Jet.OLEDB.3.51"},
        {"name ends at NUL",
         {QStringLiteral("Microsoft.Jet.OLEDB.4.0") + nul + "x"},
         "Microsoft.Jet.OLEDB.4.0"},
        {"suffix keeps its text", {"MICROSOFT.JET.OLEDB.4.00"}, "Microsoft.Jet.OLEDB.4.00"},
        {"mixed list",
         {"SQLite", "Microsoft.Jet.OLEDB.3.51", "microsoft.jet.oledb.4.0a",
          "Microsoft.Jet.OLEDB.4.0", "PostgreSQL"},
         "Microsoft.Jet.OLEDB.4.0"},
    };
    for (const JetCase& c : cases)
        EXPECT_EQ(DetectJetProvider(c.keys), QString::fromLatin1(c.expected)) << c.what;
}

TEST(DetectJetProvider, SetsTheGlobalFromTheDataAccessLayersProviders) {
    // Emptied first, so a value left by earlier code cannot pass for the result.
    globals().jetProvider.clear();
    DetectJetProvider();
    // Compared with the other overload on the same list, so the test does not depend on which
    // providers this machine has.
    EXPECT_EQ(globals().jetProvider, DetectJetProvider(db::ProviderNames()));
    EXPECT_TRUE(globals().jetProvider.startsWith(QStringLiteral("Microsoft.Jet.OLEDB.")));
}
