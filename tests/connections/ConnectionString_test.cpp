/*
 * Checks how a string of key=value pieces parted by semicolons is split, searched, extended and
 * rid of its passwords. Most tests are tables: a struct holds the input and the wanted result, a
 * loop runs the rows, and the name of the row is printed when it fails. ParseCnStr makes the
 * CnStrPairs that GetCnStrValue searches, while the functions that strip, mask or restore secrets
 * go from text to text. The last two tests also give their strings to db::ConnectionParams, so a
 * reading rule changed on one side must be changed on the other.
 */
#include "connections/ConnectionString.h"
#include "db/ConnectionParams.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Pairs = std::vector<std::pair<QString, QString>>;

struct ParseCase {
    const char* name;
    QString cnStr;
    Pairs expected;  // in order, keys upper-cased
};

// Copies keys and values untouched and in the order of pairs(), so the upper case the tables
// expect has to come from ParseCnStr itself.
Pairs toVector(const CnStrPairs& pairs) {
    Pairs out;
    for (const auto& p : pairs.pairs())
        out.emplace_back(p.first, p.second);
    return out;
}

TEST(ConnectionString, ParseCnStr) {
    // In "Pwd={a;b}};c};X=1" the doubled brace does not close the value; the single one before
    // ";X" does, so PWD is "{a;b}};c}" with its braces kept. "Pwd={a;b" finds no closing brace, so
    // the first semicolon cuts it into PWD "{a" and a key B with an empty value.
    const std::vector<ParseCase> cases = {
        {"empty string has no pieces", "", {}},
        {"empty pieces are skipped",
         "Provider=SQLOLEDB;Data Source=srv;;",
         {{"PROVIDER", "SQLOLEDB"}, {"DATA SOURCE", "srv"}}},
        {"spaces around the key go, around the value stay",
         " data source = x ",
         {{"DATA SOURCE", " x "}}},
        {"braces belong to the value",
         "Driver={SQL Server};Server=a",
         {{"DRIVER", "{SQL Server}"}, {"SERVER", "a"}}},
        {"first occurrence wins", "UID=a;uid=b", {{"UID", "a"}}},
        {"further = belong to the value", "Pwd=a=b", {{"PWD", "a=b"}}},
        {"piece without = has an empty value", "Trusted_Connection", {{"TRUSTED_CONNECTION", ""}}},
        {"semicolon inside a value cuts it",
         "Pwd=ab;cd;Server=s",
         {{"PWD", "ab"}, {"CD", ""}, {"SERVER", "s"}}},
        {"quotes do not protect a semicolon", "Pwd='a;b'", {{"PWD", "'a"}, {"B'", ""}}},
        {"piece with an empty key is skipped", "=x; =y;A=1", {{"A", "1"}}},
        {"white space around the key goes", "\tKey\n=v", {{"KEY", "v"}}},
        {"braces keep a semicolon in the value",
         "Pwd={a;b}};c};X=1",
         {{"PWD", "{a;b}};c}"}, {"X", "1"}}},
        {"a brace never closed is an ordinary character", "Pwd={a;b", {{"PWD", "{a"}, {"B", ""}}},
        {"value may be empty", "Database=;UID=u", {{"DATABASE", ""}, {"UID", "u"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toVector(ParseCnStr(c.cnStr)), c.expected) << c.name;
}

// The keys are synonyms in order of preference, and the first one present decides even when its
// value is empty: "DSN=;Data Source=x" asked for DSN, then Data Source, gives "". An absent key
// gives "" too, so the result alone cannot tell the two apart.
struct LookupCase {
    const char* name;
    QString cnStr;
    QStringList keys;
    QString expected;
};

TEST(ConnectionString, GetCnStrValue) {
    const std::vector<LookupCase> cases = {
        {"order of the list decides", "server=a;data source=b", {"Data Source", "Server"}, "b"},
        {"falls through to a later synonym", "server=a", {"Data Source", "Server"}, "a"},
        {"key without = reads as empty", "Trusted_Connection", {"Trusted_Connection"}, ""},
        {"absent key reads as empty", "A=1", {"B"}, ""},
        {"present empty value ends the search", "DSN=;Data Source=x", {"DSN", "Data Source"}, ""},
        {"lookup ignores the case of the list", "uid=sa", {"Uid"}, "sa"},
        {"empty list", "A=1", {}, ""},
        {"braces are returned as written", "Driver={SQL Server}", {"Driver"}, "{SQL Server}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetCnStrValue(ParseCnStr(c.cnStr), c.keys), c.expected) << c.name;
}

struct AppendCase {
    const char* name;
    QString cnStr;
    QString key;
    QString value;
    QString expected;
};

TEST(ConnectionString, AppendCnStrPair) {
    // The separator goes only between pairs, so an empty string gets "UID=sa" without a leading
    // semicolon. An empty value adds nothing at all, not even its key.
    const std::vector<AppendCase> cases = {
        {"empty value leaves the string", "DSN=x", "Database", "", "DSN=x"},
        {"to an empty string", "", "UID", "sa", "UID=sa"},
        {"after a pair", "DSN=x", "UID", "sa", "DSN=x;UID=sa"},
        {"key case kept, value unquoted", "", "Network Library", "a;b=c", "Network Library=a;b=c"},
        {"spaces of the value kept", "", "Pwd", " p ", "Pwd= p "},
    };
    for (const auto& c : cases) {
        // AppendCnStrPair changes its first argument in place, and the row is const, so each row
        // works on a copy.
        QString s = c.cnStr;
        AppendCnStrPair(s, c.key, c.value);
        EXPECT_EQ(s, c.expected) << c.name;
    }
}

// Stripping takes out the whole piece, while masking replaces only what follows the first "=" and
// leaves the key as it was written.
struct RewriteCase {
    const char* name;
    QString cnStr;
    QString stripped;
    QString masked;
};

TEST(ConnectionString, PasswordsStrippedAndMasked) {
    // "A=1;;Pwd=x;" has the pieces "A=1", "", "Pwd=x" and ""; without the third they join again to
    // "A=1;;". The mask is four stars whatever the length of the password, and a bare "Pwd" has no
    // value to mask, so it stays.
    const std::vector<RewriteCase> cases = {
        {"no password", "DSN=x;UID=u", "DSN=x;UID=u", "DSN=x;UID=u"},
        {"Pwd piece", "DSN=x;Pwd=secret;UID=u", "DSN=x;UID=u", "DSN=x;Pwd=****;UID=u"},
        {"Password in any case, spaced key", "Provider=P; password =s=t", "Provider=P",
         "Provider=P; password =****"},
        {"every password piece", "PWD=a;Data Source=d;Password=b", "Data Source=d",
         "PWD=****;Data Source=d;Password=****"},
        {"empty pieces kept in place", "A=1;;Pwd=x;", "A=1;;", "A=1;;Pwd=****;"},
        {"only a password", "Pwd=x", "", "Pwd=****"},
        {"empty string", "", "", ""},
        {"key merely containing pwd stays", "OldPwd=x;PwdX=y", "OldPwd=x;PwdX=y",
         "OldPwd=x;PwdX=y"},
        {"password key without a value", "Pwd;DSN=x", "DSN=x", "Pwd;DSN=x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripCnStrPasswords(c.cnStr), c.stripped) << c.name;
        EXPECT_EQ(MaskCnStrPasswords(c.cnStr), c.masked) << c.name;
    }
}

// The dialogs (ParseCnStr, GetCnStrValue) and the drivers (db::ConnectionParams)
// read every string alike: the same pairs in the same order, and the same
// answer for every key asked, whatever its case.
// What the keyring keeps beside a password: the secret pieces the files
// leave out, put back without doubling a key the string already has.
TEST(ConnectionString, SecretPiecesGoAndComeBack) {
    // The semicolon inside the braces would cut the secret in two if these functions split the
    // text at every semicolon.
    const QString full = "Provider=PostgreSQL;sslpassword={a;b};Host=h;Password=p;sslkey=/k";
    const QString secrets = CnStrSecretPieces(full);
    // Secrets keep their spelling, braces and order. sslpassword counts as one, but sslkey holds a
    // path and stays in the stripped string.
    EXPECT_EQ(secrets, "sslpassword={a;b};Password=p");
    const QString stripped = StripCnStrPasswords(full);
    EXPECT_EQ(stripped, "Provider=PostgreSQL;Host=h;sslkey=/k");
    // SameConnection ignores the order of the pairs and a Password found on one side only, so the
    // exact text is compared next to show that the secrets are back, added at the end.
    EXPECT_TRUE(SameConnection(AddCnStrSecretPieces(stripped, secrets), full));
    EXPECT_EQ(AddCnStrSecretPieces(stripped, secrets),
              "Provider=PostgreSQL;Host=h;sslkey=/k;sslpassword={a;b};Password=p");
    // PASSWORD matches the stored Password whatever its case, so the newer value stays and only
    // sslpassword is added.
    EXPECT_EQ(AddCnStrSecretPieces("Host=h;PASSWORD=new", secrets),
              "Host=h;PASSWORD=new;sslpassword={a;b}");
    EXPECT_EQ(AddCnStrSecretPieces(stripped, QString()), stripped);
    // A null QString equals an empty one, so either would pass here.
    EXPECT_EQ(CnStrSecretPieces(stripped), QString());
}

TEST(ConnectionString, SameConnectionComparesThePairsNotTheText) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // Spaces around a value do not count here, although ParseCnStr keeps them. The case of a value
    // does count: /a/db and /A/db are two files.
    const Case cases[] = {
        {"Provider=SQLite;Data Source=/a/db", "Provider=SQLite;Data Source=/a/db", true},
        {"Provider=SQLite;Data Source=/a/db", "Data Source=/a/db; Provider=SQLite", true},
        {"Provider=SQLite;Data Source=/a/db", "provider = SQLite ;DATA SOURCE= /a/db ", true},
        {"Provider=SQLite;Data Source=/a/db", "Provider=SQLite;Data Source=/a/db;Password=x", true},
        {"DSN=x;PWD=secret;UID=me", "UID=me;DSN=x", true},
        {"Provider=SQLite;Data Source=/a/db", "Provider=SQLite;Data Source=/A/db", false},
        {"Provider=SQLite;Data Source=/a/db", "Provider=SQLite;Data Source=/b/db", false},
        {"Provider=SQLite;Data Source=/a/db", "Provider=SQLite;Data Source=/a/db;Mode=Read", false},
        {"Provider=SQLite;Data Source=/a/db", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameConnection(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.same)
            << c.a << " | " << c.b;
        // The swapped call catches a comparison that walks only the pairs of its first argument:
        // it would miss Mode=Read, or the whole string, when only the second has it.
        EXPECT_EQ(SameConnection(QString::fromUtf8(c.b), QString::fromUtf8(c.a)), c.same)
            << c.b << " | " << c.a;
    }
}

TEST(ConnectionString, DialogsAndDriversReadAlike) {
    // No right answers are listed, only strings on which two readers could part. Upper-casing
    // turns ß into SS, so "straße" and "STRASSE" become one key there, which a plain comparison
    // ignoring case would keep as two.
    const QStringList strings = {
        "",
        ";;;",
        " data source = x ;Server=s",
        "  Provider  =SQLite;PROVIDER=PostgreSQL;provider=MSDASQL",
        "uid=a;UID=b;Uid=c",
        "Database=;Database=x;DSN=",
        "Trusted_Connection;Pwd",
        "Pwd=\"a;b\";User ID='u;v'",
        "Driver={SQL Server};Pwd={a;b}};Server={ s }",
        "Pwd=a=b==;=x; =y",
        "\tKey=v;Key=w; KEY =z",
        "Data Source= ;Initial Catalog=  c  ",
        "straße=1;STRASSE=2",
        "Provider=SQLite ;Data Source=/tmp/a b.db;Mode=Read",
    };
    // The key B" is what remains of Pwd="a;b" once the semicolon has cut the quoted value.
    const QStringList keys = {
        "Provider",    "provider",    "PROVIDER", "Data Source",
        "data source", "DATA SOURCE", "Server",   "UID",
        "uid",         "User ID",     "Pwd",      "PWD",
        "Database",    "DSN",         "Driver",   "Trusted_Connection",
        "Key",         "\tkey",       "KEY",      "Initial Catalog",
        "straße",      "STRASSE",     "B\"",      "",
        "x",
    };
    const QList<QStringList> synonyms = {
        {"Data Source", "Server"}, {"Server", "Data Source"}, {"DSN", "Database"},
        {"Database", "DSN"},       {"User ID", "UID"},        {"Password", "PWD"},
    };
    for (const QString& s : strings) {
        const CnStrPairs dialogs = ParseCnStr(s);
        const db::ConnectionParams driver(s);
        Pairs fromDriver;
        // The keys of the dialogs come out upper-cased, so those of the driver go through
        // normalKey before the lists are compared.
        for (const auto& [key, value] : driver.pairs())
            fromDriver.emplace_back(db::ConnectionParams::normalKey(key), value);
        EXPECT_EQ(toVector(dialogs), fromDriver) << s.toStdString();
        for (const QString& key : keys) {
            EXPECT_EQ(GetCnStrValue(dialogs, {key}), driver.value(key))
                << s.toStdString() << " / " << key.toStdString();
            // value() gives "" for an absent key and for an empty one; contains() tells them
            // apart. The CnStrPairs side is asked with an upper-cased key, the driver with the key
            // as written.
            EXPECT_EQ(dialogs.contains(key.toUpper()), driver.contains(key))
                << s.toStdString() << " / " << key.toStdString();
        }
        // Most lists come in both orders, so a reader that let the order of the string decide
        // would be caught.
        for (const QStringList& list : synonyms)
            EXPECT_EQ(GetCnStrValue(dialogs, list), driver.value(list))
                << s.toStdString() << " / " << list.join(',').toStdString();
    }
}

// A string of 40,000 pairs (some 430 KB) is read whole and right: every key
// found, the first of a repeated key winning, the password stripped. That the
// reading stays linear in the number of pairs is the benchmark's to show
// (connection_string_read): a bound on time here failed on a busy machine.
TEST(ConnectionString, ManyPairsAreReadWhole) {
    constexpr int kPairs = 40000;
    QString cnStr;
    // One arg() call fills both places of %1, so round 5 adds "Key5=value number 5;".
    for (int i = 0; i < kPairs; ++i)
        cnStr += QStringLiteral("Key%1=value number %1;").arg(i);
    cnStr += QStringLiteral("key7=again;Pwd={a;b}");
    const CnStrPairs pairs = ParseCnStr(cnStr);
    const db::ConnectionParams params(cnStr);
    const QString stripped = StripCnStrPasswords(cnStr);
    const QString masked = MaskCnStrPasswords(cnStr);
    // The repeated key7 adds no pair, so the one above kPairs is Pwd.
    ASSERT_EQ(pairs.size(), kPairs + 1);
    ASSERT_EQ(params.pairs().size(), kPairs + 1);
    // Steps of 997 sample 41 keys, from 0 up to 39880.
    for (int i = 0; i < kPairs; i += 997) {
        const QString key = QStringLiteral("KEY%1").arg(i);
        EXPECT_EQ(pairs.value(key), QStringLiteral("value number %1").arg(i));
        EXPECT_EQ(params.value(key), QStringLiteral("value number %1").arg(i));
    }
    EXPECT_EQ(GetCnStrValue(pairs, {"Key7"}), QStringLiteral("value number 7"));
    EXPECT_EQ(params.value(QStringLiteral("pwd")), QStringLiteral("{a;b}"));
    // Stripping works on the text, not on the parsed pairs: the repeated key7=again, which the
    // parser drops, is still there.
    EXPECT_EQ(stripped, cnStr.left(cnStr.size() - QStringLiteral(";Pwd={a;b}").size()));
    EXPECT_TRUE(masked.endsWith(QStringLiteral(";key7=again;Pwd=****")));
}

}  // namespace
