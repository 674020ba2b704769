// Every string a driver would take a secret from is written to files without
// it and shown in captions without it, whatever white space, letter case,
// braces and position the secret's pair has.
#include "TestSupport.h"
#include "app/AppError.h"
#include "connections/ConnectionString.h"
#include "db/ConnectionParams.h"
#include "db/OdbcConnectionString.h"
#include "db/PostgresClient.h"
#include "db/Providers.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

namespace {

const QStringList kDrivers{"FreeTDS", "PostgreSQL Unicode", "MariaDB Unicode", "SQLite3",
                           "MDBTools"};

// How an ODBC driver reads the string it is given: keys without the white
// space around them, any letter case; a value in braces runs to its closing
// brace ("}}" is one "}"), any other value to the next ";".
QList<QPair<QString, QString>> odbcDriverReading(const QString& s) {
    QList<QPair<QString, QString>> pairs;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const qsizetype eq = s.indexOf(QLatin1Char('='), i);
        const qsizetype semi = s.indexOf(QLatin1Char(';'), i);
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            i = semi < 0 ? n : semi + 1;
            continue;
        }
        const QString key = s.mid(i, eq - i).trimmed().toUpper();
        qsizetype v = eq + 1;
        while (v < n && s[v].isSpace())
            ++v;
        QString value;
        if (v < n && s[v] == QLatin1Char('{')) {
            for (++v; v < n; ++v) {
                if (s[v] == QLatin1Char('}')) {
                    if (v + 1 < n && s[v + 1] == QLatin1Char('}')) {
                        value += QLatin1Char('}');
                        ++v;
                        continue;
                    }
                    break;
                }
                value += s[v];
            }
            const qsizetype next = s.indexOf(QLatin1Char(';'), v);
            i = next < 0 ? n : next + 1;
        } else {
            const qsizetype end = semi < 0 ? n : semi;
            value = s.mid(eq + 1, end - eq - 1);
            i = end + 1;
        }
        pairs.append({key, value});
    }
    return pairs;
}

void takeSecrets(const db::ConnectionParams& params, QStringList& taken);

// The secrets the driver the string names would take from it.
QStringList secretsTaken(const QString& cnStr) {
    const db::ConnectionParams params(cnStr);
    QStringList taken;
    try {
        takeSecrets(params, taken);
    } catch (const AppError&) {
        // No driver for the string, or the one named is missing: nothing is taken.
    }
    taken.removeAll(QString());
    return taken;
}

void takeSecrets(const db::ConnectionParams& params, QStringList& taken) {
    switch (db::DriverFor(params)) {
        case db::DriverKind::Postgres: {
            const auto pg = db::PgConnectParams::fromConnectionString(params, {}, {});
            taken << pg.password;
            for (const auto& [key, value] : pg.extra)
                if (key == "sslpassword")
                    taken << QString::fromUtf8(value);
            break;
        }
        case db::DriverKind::Odbc: {
            const QString odbc = db::OdbcConnectionString::build(
                params, db::ProviderSourceName(params), {}, {}, kDrivers);
            for (const auto& [key, value] : odbcDriverReading(odbc))
                if (key == QLatin1String("PWD") || key == QLatin1String("PASSWORD"))
                    taken << value;
            break;
        }
        default:
            break;
    }
}

// The secrets are made of these words; no word of a secret taken may show,
// so neither may a part of it cut at a ";" or a brace.
const QStringList kWords{"Xq7", "Zr9", "Kw4"};

bool showsSecret(const QString& text, const QStringList& secrets) {
    const QString taken = secrets.join(QLatin1Char(' '));
    for (const QString& w : kWords)
        if (taken.contains(w) && text.contains(w))
            return true;
    return false;
}

TEST(SecretStripping, NoStringTheDriverTakesASecretFromKeepsItWhenStrippedOrMasked) {
    const QStringList prefixes{
        "Provider=PostgreSQL;Host=h;",
        "Driver={PostgreSQL Unicode};Server=h;",
        "DSN=d;",
        "Provider=SQLOLEDB;Data Source=s;",
    };
    const QStringList keys{"Password", "PWD", "pwd", "PassWord", "sslpassword", "SSLPassword"};
    const QStringList blanks{"",
                             " ",
                             "\t",
                             "\n",
                             "\r\n",
                             "\f",
                             "\v",
                             QString(QChar(0x00A0)),
                             QString(QChar(0x2003)),
                             QStringLiteral(" \t")};
    const QStringList values{
        "Xq7Zr9",   "{Xq7;Zr9}", "{Xq7}};Zr9}", " {Xq7;Zr9}", "{Xq7;Zr9} ",      "{Xq7=Zr9;Kw4}",
        "Xq7{Zr9;", "{Xq7;Zr9",  "{Xq7}Zr9",    "Xq7=Zr9",    "{Xq7;Zr9}};Kw4}", "\tXq7 Zr9 ",
    };
    const QStringList afterKey{"", "\t", QString(QChar(0x00A0))};
    const QStringList suffixes{"", ";Pwd=Kw4", ";;Database=x;UID=u"};
    int taken = 0;
    int cases = 0;
    for (const QString& prefix : prefixes)
        for (const QString& key : keys)
            for (const QString& before : blanks)
                for (const QString& after : afterKey)
                    for (const QString& value : values)
                        for (const QString& suffix : suffixes) {
                            const QString pair = before + key + after + '=' + value;
                            for (const QString& s : {prefix + pair + suffix, pair + ';' + prefix}) {
                                ++cases;
                                const QStringList secrets = secretsTaken(s);
                                if (secrets.isEmpty())
                                    continue;
                                ++taken;
                                ASSERT_TRUE(showsSecret(secrets.join(' '), secrets))
                                    << s.toStdString();
                                const QString stripped = StripCnStrPasswords(s);
                                const QString masked = MaskCnStrPasswords(s);
                                ASSERT_FALSE(showsSecret(stripped, secrets))
                                    << s.toStdString() << " -> " << stripped.toStdString();
                                ASSERT_FALSE(showsSecret(masked, secrets))
                                    << s.toStdString() << " -> " << masked.toStdString();
                                ASSERT_TRUE(secretsTaken(stripped).isEmpty()) << s.toStdString();
                            }
                        }
    // The table is of strings drivers read secrets from, not of misses.
    EXPECT_GT(taken, cases / 2);
}

// Keys read with the white space around them removed, as the drivers do:
// the password is taken, stripped and masked alike.
TEST(SecretStripping, WhiteSpaceAroundAKeyIsNotPartOfIt) {
    struct Case {
        QString in;
        QString stripped;
        QString masked;
    };
    const std::vector<Case> cases = {
        {"\tPassword=s;DSN=d", "DSN=d", "\tPassword=****;DSN=d"},
        {"DSN=d;\nPWD =s", "DSN=d", "DSN=d;\nPWD =****"},
        {QString(QChar(0x00A0)) + "pwd\f=s;A=1", "A=1", QString(QChar(0x00A0)) + "pwd\f=****;A=1"},
        {"sslpassword=k;Host=h", "Host=h", "sslpassword=****;Host=h"},
        {"Jet OLEDB:Database Password=j;Data Source=a.mdb", "Data Source=a.mdb",
         "Jet OLEDB:Database Password=****;Data Source=a.mdb"},
        {"KeyStoreSecret=k;PWD1=a;TLSKEYPWD=b;Server=s", "Server=s",
         "KeyStoreSecret=****;PWD1=****;TLSKEYPWD=****;Server=s"},
        // The SSH tunnel's answers to ssh; where it goes is no secret.
        {"SSH Host=b;SSH Password=p; ssh passphrase =q;Host=h", "SSH Host=b;Host=h",
         "SSH Host=b;SSH Password=****; ssh passphrase =****;Host=h"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StripCnStrPasswords(c.in), c.stripped) << c.in.toStdString();
        EXPECT_EQ(MaskCnStrPasswords(c.in), c.masked) << c.in.toStdString();
        EXPECT_EQ(ParseCnStr(c.in).pairs().first().first,
                  db::ConnectionParams::normalKey(c.in.section('=', 0, 0)));
    }
}

// A braced value is one value, its ";" included: stripped and masked whole.
TEST(SecretStripping, BracedValuesAreReadWhole) {
    struct Case {
        QString in;
        QString stripped;
        QString masked;
    };
    const std::vector<Case> cases = {
        {"DSN=d;PWD={sec;ret};UID=u", "DSN=d;UID=u", "DSN=d;PWD=****;UID=u"},
        {"PWD={a}};b};UID=u", "UID=u", "PWD=****;UID=u"},
        {"PWD= {a;b} ;UID=u", "UID=u", "PWD=****;UID=u"},
        // Never closed: an ordinary value, cut at the ";" as the driver is told.
        {"PWD={a;UID=u", "UID=u", "PWD=****;UID=u"},
        {"Driver={SQL Server};Server=a", "Driver={SQL Server};Server=a",
         "Driver={SQL Server};Server=a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StripCnStrPasswords(c.in), c.stripped) << c.in.toStdString();
        EXPECT_EQ(MaskCnStrPasswords(c.in), c.masked) << c.in.toStdString();
    }
    EXPECT_EQ(ParseCnStr("PWD={sec;ret};UID=u").value("PWD"), QStringLiteral("{sec;ret}"));
}

}  // namespace
