/*
 * Tests reading and writing the list of saved connections. Most tests put a file in the test
 * folder, load() it, save() a new list and then compare the bytes on disk or load them into a
 * second SettingsFile. load() comes first because it decides whether save() may write and which
 * parts of the old document are carried over. The last tests add groups and read the result with a
 * small copy of the older reading rules.
 */
#include "connections/SettingsFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

// Gives the same file for the same name throughout a test, so one SettingsFile can read what
// another wrote.
QString path(const QString& name) {
    return testFolder() + QLatin1Char('/') + name;
}
QString settingsPath() {
    return path(QStringLiteral("Dorvex.ini.xml"));
}
QString legacyPath() {
    return path(QStringLiteral("Dorvex.ini"));
}

// A failed ASSERT_TRUE returns from this helper only; the calling test is marked as failed but
// runs on.
void writeFile(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A missing file and an empty one both give an empty array.
QByteArray readFile(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Takes no group; grouped() below sets one.
SavedConnection entry(const QString& caption, const QString& cnStr,
                      std::uint32_t back = SavedConnection::kDefaultBackColor,
                      std::uint32_t fore = SavedConnection::kDefaultForeColor) {
    return SavedConnection{caption, cnStr, back, fore};
}

TEST(SettingsFile, ColourText) {
    struct Case {
        QString text;
        bool ok;
        std::uint32_t colour;
    };
    // One to eight hexadecimal digits of either case are accepted and nothing else: no prefix,
    // sign or space. "123456789" has nine digits and would not fit in 32 bits.
    const std::vector<Case> cases = {
        {"80000005", true, 0x80000005},
        {"ff", true, 0xFF},
        {"0", true, 0},
        {"FfFfFfFf", true, 0xFFFFFFFF},
        {"000000FF", true, 0xFF},
        {"", false, 0},
        {"123456789", false, 0},
        {"12G4", false, 0},
        {"0x12", false, 0},
        {" 12", false, 0},
        {"-1", false, 0},
    };
    for (const auto& c : cases) {
        // A value no case expects, so a call that returns true without setting the colour is
        // noticed. After a refusal the colour is not checked.
        std::uint32_t colour = 0xDEADBEEF;
        EXPECT_EQ(SettingsFile::textToColor(c.text, colour), c.ok) << c.text.toStdString();
        if (c.ok) {
            EXPECT_EQ(colour, c.colour) << c.text.toStdString();
        }
    }
    // Writing always pads to eight upper-case digits, so 0xABCDEF becomes "00ABCDEF", although
    // reading takes shorter text.
    EXPECT_EQ(SettingsFile::colorToText(0x80000005), "80000005");
    EXPECT_EQ(SettingsFile::colorToText(0xFF), "000000FF");
    EXPECT_EQ(SettingsFile::colorToText(0xABCDEF), "00ABCDEF");
    EXPECT_EQ(SettingsFile::colorToText(0), "00000000");
}

TEST(SettingsFile, NewFileIsWrittenInTheFormatByteForByte) {
    SettingsFile s;
    s.load(settingsPath(), legacyPath());
    // With neither file present the list is empty but may be saved; an existing file that cannot
    // be read is treated otherwise, as DamagedFilesAreNeverRewritten shows.
    EXPECT_TRUE(s.connections().isEmpty());
    ASSERT_TRUE(s.canSave());
    ASSERT_TRUE(s.save({entry("Sales", "DSN=x;Pwd=secret;UID=u", 0xFF, 0x80000008),
                        entry("", "Provider=SQLite;Data Source=/a b/c.db")}));
    // Compared whole, so the order of attributes, the indent and the last newline are all part of
    // the format. The Pwd pair is gone from the first entry, while an empty caption is still
    // written as an attribute.
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Dorvex>\n"
        "  <Connections>\n"
        "    <Connection connectionString=\"DSN=x;UID=u\" caption=\"Sales\" "
        "backColor=\"000000FF\" foreColor=\"80000008\"/>\n"
        "    <Connection connectionString=\"Provider=SQLite;Data Source=/a b/c.db\" caption=\"\" "
        "backColor=\"80000005\" foreColor=\"80000008\"/>\n"
        "  </Connections>\n"
        "</Dorvex>\n";
    EXPECT_EQ(readFile(settingsPath()), expected);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(testFolder()).entryList(QDir::Files), QStringList{"Dorvex.ini.xml"});
}

TEST(SettingsFile, TheTunnelIsWrittenWithoutItsSecrets) {
    SettingsFile s;
    s.load(settingsPath(), legacyPath());
    ASSERT_TRUE(s.save({entry("Prod",
                              "Provider=PostgreSQL;Host=db;SSH Host=bastion;SSH Password=Xq7;"
                              "SSH Passphrase=Zr9;Password=Kw4",
                              0x80000005, 0x80000008)}));
    const QByteArray written = readFile(settingsPath());
    // The quote straight after "bastion" shows that the three secret pairs went together with
    // their semicolons. The tunnel's host is no secret and stays.
    EXPECT_TRUE(
        written.contains("connectionString=\"Provider=PostgreSQL;Host=db;SSH Host=bastion\""))
        << written.constData();
    for (const char* secret : {"Xq7", "Zr9", "Kw4"})
        EXPECT_FALSE(written.contains(secret)) << secret;
}

TEST(SettingsFile, RoundTripKeepsTextsAndEverythingOutsideConnections) {
    // Holds what a rewrite could lose: another root name with an attribute, CDATA, a comment, a
    // foreign element inside the list and a second Connections element.
    writeFile(settingsPath(),
              "<?xml version=\"1.0\"?>\n"
              "<Settings version=\"2\">\n"
              "  <Other a=\"1\">kept<![CDATA[ <raw> ]]></Other>\n  <More><b>text</b></More>\n"
              "  <Connections><Junk/>\n"
              "    <Connection connectionString=\"A=1\" caption=\"x\" backColor=\"ff\" "
              "foreColor=\"0\"/>\n"
              "  </Connections>\n"
              "  <!-- a comment -->\n"
              "  <Connections><Connection connectionString=\"second\" caption=\"\" "
              "backColor=\"0\" foreColor=\"0\"/></Connections>\n"
              "</Settings>\n");
    SettingsFile s;
    s.load(settingsPath(), legacyPath());
    // Only the first Connections element is read, and Junk in it is passed over without ending the
    // read.
    ASSERT_EQ(s.connections(), QList<SavedConnection>{entry("x", "A=1", 0xFF, 0)});
    // Quotes, angle brackets and the ampersand need escaping in an attribute. The tab and the
    // newline must be written as character references, since an XML parser turns the bare
    // characters into spaces.
    const QString odd = QStringLiteral("a\"b'c<d>e&f \u00e9\u4e2d ;=\tx\ny");
    ASSERT_TRUE(s.save({entry(odd, odd + ";Password=p", 0x123456, 0x8000000F)}));

    const QByteArray bytes = readFile(settingsPath());
    EXPECT_TRUE(bytes.contains("<Other a=\"1\">kept<![CDATA[ <raw> ]]></Other>")) << bytes.data();
    // Elements are kept but their layout is not: More is indented anew, while Other, which holds
    // text, stays on one line.
    EXPECT_TRUE(bytes.contains("<More>\n    <b>text</b>\n  </More>")) << bytes.data();
    EXPECT_TRUE(bytes.contains("<!-- a comment -->"));
    EXPECT_TRUE(bytes.contains("<Settings version=\"2\">"));
    EXPECT_TRUE(bytes.contains("connectionString=\"second\"")) << "second Connections kept";
    // Inside the first Connections element the old content is replaced, so Junk goes, unlike the
    // elements outside it.
    EXPECT_FALSE(bytes.contains("Junk"));
    EXPECT_FALSE(bytes.contains("Password"));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(bytes.contains("\xc3\xa9\xe4\xb8\xad")) << "written as UTF-8";

    SettingsFile again;
    again.load(settingsPath(), legacyPath());
    // The connection string comes back as odd alone: the password pair added on saving was
    // stripped, and every other character survived.
    EXPECT_EQ(again.connections(), QList<SavedConnection>{entry(odd, odd, 0x123456, 0x8000000F)});
}

TEST(SettingsFile, DamagedFilesAreNeverRewritten) {
    // The last case is an empty file. It counts as damaged, whereas a missing file counts as new
    // and may be written.
    const std::vector<QByteArray> damaged = {
        "<Dorvex><Connections><Connection",
        "not xml at all",
        "<Dorvex><Other/></Dorvex>",                       // no Connections under the root
        "<Dorvex><Other><Connections/></Other></Dorvex>",  // not a child of the root
        "",
    };
    for (const QByteArray& bytes : damaged) {
        writeFile(settingsPath(), bytes);
        SettingsFile s;
        s.load(settingsPath(), legacyPath());
        EXPECT_TRUE(s.connections().isEmpty()) << bytes.data();
        EXPECT_FALSE(s.canSave()) << bytes.data();
        // save() must itself refuse, without relying on the caller to ask canSave() first.
        EXPECT_FALSE(s.save({entry("a", "b")}));
        EXPECT_EQ(readFile(settingsPath()), bytes);
    }
}

TEST(SettingsFile, AnUnreadableEntryEndsTheReadAndIsKeptOnRewrite) {
    const QByteArray good1 =
        "<Connection connectionString=\"one\" caption=\"1\" backColor=\"1\" foreColor=\"2\"/>";
    const QByteArray good2 =
        "<Connection connectionString=\"three\" caption=\"3\" backColor=\"1\" foreColor=\"2\"/>";
    // Each entry breaks one rule: a colour that is not hexadecimal, one of nine digits, a missing
    // foreColor, connectionString or caption, and an empty colour. An empty caption would be
    // valid; a missing one is not.
    const std::vector<QByteArray> bad = {
        "<Connection id=\"bad\" connectionString=\"two\" caption=\"2\" backColor=\"red\" "
        "foreColor=\"2\"/>",
        "<Connection id=\"bad\" connectionString=\"two\" caption=\"2\" backColor=\"1\" "
        "foreColor=\"123456789\"/>",
        "<Connection id=\"bad\" connectionString=\"two;Pwd=p\" caption=\"2\" backColor=\"1\"/>",
        "<Connection id=\"bad\" caption=\"2\" backColor=\"1\" foreColor=\"2\"/>",
        "<Connection id=\"bad\" connectionString=\"two\" backColor=\"1\" foreColor=\"2\"/>",
        "<Connection id=\"bad\" connectionString=\"two\" caption=\"2\" backColor=\"\" "
        "foreColor=\"2\"/>",
    };
    for (const QByteArray& b : bad) {
        writeFile(settingsPath(),
                  "<Dorvex><Connections>" + good1 + b + good2 + "</Connections></Dorvex>");
        SettingsFile s;
        s.load(settingsPath(), legacyPath());
        // The read stops at the bad entry, so "three" is not listed although it is well formed.
        EXPECT_EQ(s.connections(), QList<SavedConnection>{entry("1", "one", 1, 2)}) << b.data();
        ASSERT_TRUE(s.save({entry("new", "fresh")}));
        const QByteArray bytes = readFile(settingsPath());
        // Saving replaces just the entries that were read. The bad one and those after it were
        // never shown to the user, so dropping them would lose data unnoticed.
        EXPECT_FALSE(bytes.contains("\"one\"")) << bytes.data();
        EXPECT_TRUE(bytes.contains("id=\"bad\"")) << bytes.data();
        EXPECT_TRUE(bytes.contains("\"three\"")) << bytes.data();
        // Matters for the case with "two;Pwd=p": an entry that is kept unread still loses its
        // password.
        EXPECT_FALSE(bytes.contains("Pwd")) << bytes.data();
        // The new entries must come before the bad one. After it they would never be read again,
        // since each load stops there.
        EXPECT_LT(bytes.indexOf("fresh"), bytes.indexOf("id=\"bad\""));
        SettingsFile again;
        again.load(settingsPath(), legacyPath());
        EXPECT_EQ(again.connections(), QList<SavedConnection>{entry("new", "fresh")}) << b.data();
    }
}

TEST(SettingsFile, LegacyFileIsImportedOnlyWithoutTheXmlFile) {
    // Each line is one connection string, trimmed, and blank lines are skipped. These four lines
    // therefore give two entries, with empty captions and the default colours.
    const QByteArray legacy = "  DSN=a;UID=u  \r\n\r\n   \nProvider=SQLite;Data Source=x.db\n";
    writeFile(legacyPath(), legacy);
    SettingsFile s;
    s.load(settingsPath(), legacyPath());
    EXPECT_EQ(s.connections(),
              (QList<SavedConnection>{entry("", "DSN=a;UID=u"),
                                      entry("", "Provider=SQLite;Data Source=x.db")}));
    ASSERT_TRUE(s.save(s.connections()));
    // The import leaves the old file untouched; the saved list went to the XML file.
    EXPECT_EQ(readFile(legacyPath()), legacy);

    // The XML file exists now, so this change is not seen: the list still has its two entries, not
    // the one written here.
    writeFile(legacyPath(), "DSN=other\n");
    SettingsFile again;
    again.load(settingsPath(), legacyPath());
    EXPECT_EQ(again.connections().size(), 2);
    EXPECT_EQ(again.connections().front().connectionString, "DSN=a;UID=u");
}

// Files from older versions and other systems: every line end, and bytes of
// an 8-bit code page, which are not UTF-8.
TEST(SettingsFile, LegacyFileTakesEveryLineEndAndLatin1Bytes) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList cnStrs;
    };
    // The same text is expected from the single byte E9 and from the UTF-8 pair C3 A9, so the
    // reader has to tell the two encodings apart.
    const QString cafe = QString::fromUtf8("DSN=caf\u00e9");
    // Two line ends in a row make an empty line, which gives no entry. In the last case the space
    // is trimmed after the byte order mark is removed; in the literal it also ends the escape
    // \xbf, which would otherwise take in the D of "DSN".
    const std::vector<Case> cases = {
        {"Cr", "DSN=a\rDSN=b\r\rDSN=c\r", {"DSN=a", "DSN=b", "DSN=c"}},
        {"Lf", "DSN=a\nDSN=b\nDSN=c", {"DSN=a", "DSN=b", "DSN=c"}},
        {"CrLf", "DSN=a\r\nDSN=b\r\n\r\nDSN=c", {"DSN=a", "DSN=b", "DSN=c"}},
        {"Mixed", "DSN=a\rDSN=b\nDSN=c\r\n", {"DSN=a", "DSN=b", "DSN=c"}},
        {"Latin1", "DSN=caf\xe9\rDSN=b", {cafe, "DSN=b"}},
        {"Utf8", "DSN=caf\xc3\xa9\nDSN=b", {cafe, "DSN=b"}},
        {"Utf8WithBom", "\xef\xbb\xbf DSN=caf\xc3\xa9\r\n", {cafe}},
    };
    for (const Case& c : cases) {
        // Nothing is saved in this loop, so no XML file appears and each pass imports the old file
        // again.
        writeFile(legacyPath(), c.bytes);
        SettingsFile s;
        s.load(settingsPath(), legacyPath());
        QStringList read;
        for (const SavedConnection& e : s.connections())
            read.append(e.connectionString);
        EXPECT_EQ(read, c.cnStrs) << c.name;
    }
}

// The file names servers, users and databases: a new one is the user's alone;
// one the user gave other permissions keeps them.
TEST(SettingsFile, ANewFileIsReadableByItsOwnerOnly) {
    // Under this mask a file created in the ordinary way would be readable by everyone (0644), so
    // the narrower permissions below must come from save().
    const mode_t savedMask = ::umask(022);
    SettingsFile s;
    s.load(settingsPath(), legacyPath());
    ASSERT_TRUE(s.save({entry("a", "Server=db;UID=me")}));
    ::umask(savedMask);
    // Qt reports the owner's rights and those of the current user separately. The test owns the
    // file, so both pairs are expected.
    EXPECT_EQ(QFileInfo(settingsPath()).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser);

    const QFileDevice::Permissions shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadUser | QFileDevice::WriteUser |
                                            QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(settingsPath(), shared));
    SettingsFile again;
    again.load(settingsPath(), legacyPath());
    ASSERT_TRUE(again.save({entry("b", "Server=db2")}));
    // A save that put a new file in place with the permissions of a first save would lose
    // ReadGroup here.
    EXPECT_EQ(QFileInfo(settingsPath()).permissions(), shared);
    EXPECT_TRUE(readFile(settingsPath()).contains("Server=db2"));
}

TEST(SettingsFile, ReadOnlyFileIsLeftAsItIs) {
    const QByteArray bytes = "<Dorvex><Connections/></Dorvex>";
    writeFile(settingsPath(), bytes);
    QFile::setPermissions(settingsPath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    SettingsFile s;
    s.load(settingsPath(), legacyPath());
    // canSave() depends on how the file was read, not on its permissions, so the refusal has to
    // come from save(). Replacing a file by renaming another over it needs write permission on the
    // folder, not on the file, so such a save would succeed unless it checked.
    ASSERT_TRUE(s.canSave());
    EXPECT_FALSE(s.save({entry("a", "b")}));
    EXPECT_EQ(readFile(settingsPath()), bytes);
}

TEST(SettingsFile, WriteFailureLeavesTheOldFile) {
    writeFile(settingsPath(), "<Dorvex><Connections/></Dorvex>");
    SettingsFile s;
    s.load(settingsPath(), legacyPath());
    // Settled by load() while the file was still good, so the failure below is one of writing.
    ASSERT_TRUE(s.canSave());
    // A folder in place of the file: the write cannot replace it.
    QFile::remove(settingsPath());
    QDir(testFolder()).mkdir(QStringLiteral("Dorvex.ini.xml"));
    EXPECT_FALSE(s.save({entry("a", "b")}));
    // A failed save must not clear away what stands at the path either.
    EXPECT_TRUE(QFileInfo(settingsPath()).isDir());
}

}  // namespace

namespace {

// How copies of the program made before groups read the file: the first
// "Connections" of the root, each "Connection" with its four attributes and
// hexadecimal colours, stopping at the first entry that lacks one.
QList<SavedConnection> readAsBeforeGroups(const QByteArray& bytes, bool* complete) {
    QList<SavedConnection> out;
    *complete = false;
    QDomDocument doc;
    if (!doc.setContent(bytes))
        return out;
    const QDomElement list = doc.documentElement().firstChildElement(QStringLiteral("Connections"));
    for (QDomElement e = list.firstChildElement(QStringLiteral("Connection")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("Connection"))) {
        SavedConnection c;
        // Tested for presence, not content, so an empty caption passes. The entries read before a
        // faulty one are still returned, with complete left false.
        for (const char* name : {"connectionString", "caption", "backColor", "foreColor"})
            if (!e.hasAttribute(QLatin1String(name)))
                return out;
        if (!SettingsFile::textToColor(e.attribute(QStringLiteral("backColor")), c.backColor) ||
            !SettingsFile::textToColor(e.attribute(QStringLiteral("foreColor")), c.foreColor))
            return out;
        c.connectionString = e.attribute(QStringLiteral("connectionString"));
        c.caption = e.attribute(QStringLiteral("caption"));
        out.append(c);
    }
    *complete = true;
    return out;
}

SavedConnection grouped(const QString& caption, const QString& cnStr, const QString& group) {
    SavedConnection c = entry(caption, cnStr);
    c.group = group;
    return c;
}

}  // namespace

TEST(SettingsFile, GroupsAreKeptAndWrittenOnlyForEntriesInAGroup) {
    SettingsFile s;
    s.load(settingsPath(), legacyPath());
    // One entry in a group, one in none, one naming the first group with spaces around it, and one
    // whose group needs escaping and UTF-8.
    const QList<SavedConnection> rows = {
        grouped("eu1", "DSN=eu1", "EU shards"),
        grouped("plain", "DSN=plain", ""),
        grouped("eu2", "DSN=eu2", "  EU shards "),
        grouped("odd", "DSN=odd", "a\"b<c>&d \u00e9"),
    };
    ASSERT_TRUE(s.save(rows));
    const QByteArray bytes = readFile(settingsPath());
    // The group comes after the four older attributes, whose order and form stay as they were.
    EXPECT_TRUE(
        bytes.contains("<Connection connectionString=\"DSN=eu1\" caption=\"eu1\" "
                       "backColor=\"80000005\" foreColor=\"80000008\" "
                       "group=\"EU shards\"/>"))
        << bytes.data();
    // An empty group is written as no attribute at all, not as group="".
    EXPECT_TRUE(
        bytes.contains("<Connection connectionString=\"DSN=plain\" caption=\"plain\" "
                       "backColor=\"80000005\" foreColor=\"80000008\"/>"))
        << bytes.data();

    SettingsFile again;
    again.load(settingsPath(), legacyPath());
    QList<SavedConnection> expected = rows;
    expected[2].group = QStringLiteral("EU shards");  // spaces around a name are not kept
    EXPECT_EQ(again.connections(), expected);

    // A copy of the program that knows no groups reads every entry all the same.
    bool complete = false;
    // Reads the same bytes save() wrote. The added attribute must not end this read, and only the
    // groups may be missing from its result.
    const QList<SavedConnection> old = readAsBeforeGroups(bytes, &complete);
    EXPECT_TRUE(complete);
    QList<SavedConnection> withoutGroups = expected;
    for (SavedConnection& c : withoutGroups)
        c.group.clear();
    EXPECT_EQ(old, withoutGroups);
}

TEST(SettingsFile, AFileWithoutGroupsReadsAsNoGroupAndIsRewrittenAsItWas) {
    // Already in the form save() produces, with eight-digit colours and the same indent, so any
    // byte that differs after the rewrite is a change of format.
    const QByteArray older =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Dorvex>\n"
        "  <Connections>\n"
        "    <Connection connectionString=\"DSN=x;UID=u\" caption=\"Sales\" "
        "backColor=\"000000FF\" foreColor=\"80000008\"/>\n"
        "    <Connection connectionString=\"DSN=y\" caption=\"\" "
        "backColor=\"80000005\" foreColor=\"80000008\"/>\n"
        "  </Connections>\n"
        "</Dorvex>\n";
    writeFile(settingsPath(), older);
    SettingsFile s;
    s.load(settingsPath(), legacyPath());
    ASSERT_EQ(s.connections().size(), 2);
    for (const SavedConnection& c : s.connections())
        EXPECT_TRUE(c.group.isEmpty());
    ASSERT_TRUE(s.save(s.connections()));
    EXPECT_EQ(readFile(settingsPath()), older);
}
