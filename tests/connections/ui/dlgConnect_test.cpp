/*
 * Drives dlgConnect through its named controls and checks what it lists, asks, requests and
 * writes. The fixture's ConnectLink plays the connector: each connect takes one queued result and
 * records the request, the dialog's state and the settings file at that moment. Connect results
 * and prompt answers therefore have to be queued before the click that uses them. A settings file
 * has to be written before the dialog is built, as the rows are checked right after construction.
 * Tests that open a nested dialog or call Go arm whenModal first, because those calls block until
 * the dialog closes.
 */
#include "connections/ui/dlgConnect.h"
#include "HelpPages.h"
#include "ModalDriver.h"
#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "app/AppError.h"
#include "app/AppGlobals.h"
#include "app/Prompter.h"
#include "connections/SettingsFile.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <deque>
#include <optional>
#include <vector>

namespace {

// Combined with the number of each question that must also offer Help, as in 49 | kHelp.
constexpr int kHelp = MsgStyle::HelpButton;

// A file that cannot be opened reads as empty, so "unchanged" can also be checked where there was
// no file before and there is none after.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The assertion leaves only this helper: after a failure the calling test runs on. The bytes are
// on disk once f is destroyed at the end of the function, so a dialog built next can read them.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Loads the file afresh through SettingsFile, so a comparison covers what a later start would read
// and not what the open dialog holds in memory.
QList<SavedConnection> savedEntries() {
    SettingsFile s;
    s.load(globals().settingsFile, QString());
    return s.connections();
}

// The default colours are those a new dialog starts with, so an entry made without touching the
// sample can be written with two arguments. The group is left unset.
SavedConnection entry(const QString& caption, const QString& cnStr, std::uint32_t back = 0x80000005,
                      std::uint32_t fore = 0x80000008) {
    return SavedConnection{caption, cnStr, back, fore};
}

// In a freshly loaded list "(new)" is row 0, so Sales is row 1, Stock row 2 and the entry without
// a caption row 3. The Keep element is not a connection; it is there to show that a save carries
// over what it does not use.
const QByteArray kThreeRows =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Dorvex>\n <Keep me=\"1\"/>\n <Connections>\n"
    "  <Connection connectionString=\"Provider=SQLite;Data Source=/s.db\" caption=\"Sales\" "
    "backColor=\"000000FF\" foreColor=\"00FFFFFF\"/>\n"
    "  <Connection connectionString=\"DSN=stock\" caption=\"Stock\" backColor=\"80000005\" "
    "foreColor=\"80000008\"/>\n"
    "  <Connection connectionString=\"Driver={SQLite3};Database=/n.db\" caption=\"\" "
    "backColor=\"80000005\" foreColor=\"80000008\"/>\n"
    " </Connections>\n</Dorvex>\n";

// The three rows of kThreeRows as they come out of a load, with colour text read as hex:
// "000000FF" gives 0xFF. A change to the XML has to be made here too.
const SavedConnection kSales = entry("Sales", "Provider=SQLite;Data Source=/s.db", 0xFF, 0xFFFFFF);
const SavedConnection kStock = entry("Stock", "DSN=stock");
const SavedConnection kNoCaption = entry("", "Driver={SQLite3};Database=/n.db");

// Answers every Connect with the queued results and records what it was asked.
class DlgConnectTest : public ::testing::Test {
protected:
    // Runs before the test body, so a test can still replace a callback before it builds its
    // dialog. The callbacks capture the fixture, which outlives the dialogs because they are
    // locals of the tests.
    void SetUp() override {
        link.connect = [this](const ConnectRequest& r) {
            requests.push_back(r);
            // Records false when there is no current dialog, so this list keeps one value for each
            // request.
            dialogHiddenDuringConnect.push_back(dlgConnect::current() &&
                                                !dlgConnect::current()->isVisible());
            // Skipped without a current dialog, so this list can be shorter than requests; the
            // other records grow on each call.
            if (dlgConnect::current())
                sampleDuringConnect.push_back(
                    {dlgConnect::current()->backColor(), dlgConnect::current()->foreColor()});
            // Taken before the result is returned, so it shows whether anything was written ahead
            // of the connector's answer.
            fileDuringConnect.push_back(readFile(globals().settingsFile));
            // front() on an empty deque is undefined, so a connect that nobody queued fails the
            // test here and counts as a failed connect.
            if (results.empty()) {
                ADD_FAILURE() << "unexpected connect";
                return false;
            }
            const bool ok = results.front();
            results.pop_front();
            return ok;
        };
        // A count and not a flag, so that a second focus for one connect would be noticed.
        link.focusSqlWindow = [this] { ++sqlWindowFocused; };
    }
    // The counterpart of "unexpected connect": a result still queued means that a connect the test
    // counted on never reached the connector.
    void TearDown() override { EXPECT_TRUE(results.empty()) << "queued connect results left"; }

    // What the dialogs hand their connections to.
    ConnectLink link;
    // Taken from the front, so the results are queued in the order of the attempts.
    std::deque<bool> results;
    std::vector<ConnectRequest> requests;
    std::vector<bool> dialogHiddenDuringConnect;
    // Background first, then foreground.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sampleDuringConnect;
    std::vector<QByteArray> fileDuringConnect;
    int sqlWindowFocused = 0;
};

// A missing control is recorded as a failure by child and comes back null, which is why some
// callers assert on the result before using it.
template <typename T>
T* control(dlgConnect& d, const char* name) {
    return child<T>(&d, name);
}

QTreeWidget* list(dlgConnect& d) {
    return control<QTreeWidget>(d, "lsvConnections");
}

// Goes through the rows in list order and includes those a filter has hidden; shownCaptions leaves
// the hidden ones out.
QStringList rowTexts(dlgConnect& d, int column) {
    QStringList out;
    for (int i = 0; i < list(d)->topLevelItemCount(); ++i)
        out << list(d)->topLevelItem(i)->text(column);
    return out;
}

// Row is a position in the list, not in the file: until something is moved or sorted, row 1 is the
// first saved connection. It sets the current item, which is what currentRow reads back.
void selectRow(dlgConnect& d, int row) {
    list(d)->setCurrentItem(list(d)->topLevelItem(row));
}

// Gives -1 when no row is current, so a lost selection fails a comparison with any real row.
int currentRow(dlgConnect& d) {
    return list(d)->indexOfTopLevelItem(list(d)->currentItem());
}

// Looks the button up as QAbstractButton, so push buttons and tool buttons both match. click()
// works without the dialog being shown, but does nothing on a disabled button.
void clickButton(dlgConnect& d, const char* name) {
    auto* b = control<QAbstractButton>(d, name);
    ASSERT_NE(b, nullptr);
    b->click();
}

// An expected question. The style is compared whole, so it has to include kHelp where Help is
// offered.
struct Prompt {
    QString text;
    int style;
};

// One case of SettingsFileAfterConnect: the files at the start, the edits, the answers, and then
// what must come of them. An empty optional is not the same as an empty value: with no caption the
// box keeps what the selected row put there, while an empty string would clear it.
struct SettingsCase {
    const char* name;
    std::optional<QByteArray> settings;           // none: no settings file
    std::optional<QByteArray> legacy;             // none: no Dorvex.ini
    QStringList listed;                           // captions listed after "(new)"
    // Counts "(new)" as row 0, although listed leaves it out.
    int select;                                   // row to select before the edits
    std::optional<QString> caption;               // typed into the caption box
    std::optional<QString> cnStr;                 // typed into the connection-string box
    // Queued in this order before Connect is clicked, one for each entry in prompts.
    std::vector<int> answers;                     // answers to the questions
    std::vector<Prompt> prompts;                  // the questions expected
    std::optional<bool> connectResult;            // none: Connect is never called
    // Independent of connectResult: the damaged file connects and must still keep its bytes.
    std::optional<QList<SavedConnection>> saved;  // none: the file is left byte for byte
};

// Runs each case on fresh files and a fresh dialog: select a row, edit, press Connect, then check
// the questions, the request, the dialog and the file. The edits decide what is saved. A new
// caption alone renames the selected row, a new string alone asks before it updates the row, and
// changing both adds a row and keeps the old one.
TEST_F(DlgConnectTest, SettingsFileAfterConnect) {
    // Cut off inside a tag, so it is not well-formed XML. Nothing is listed, the connect still
    // goes ahead, and the file must not be replaced by a list that lacks its entries.
    const QByteArray damaged = "<Dorvex><Connections><Connection connectionString=\"x\"";
    // "zz" is not a hex number. The read stops at b, so c is not listed either although it is well
    // formed, and the save after the connect holds a alone.
    const QByteArray badColour =
        "<Dorvex><Connections>"
        "<Connection connectionString=\"A=1\" caption=\"a\" backColor=\"1\" foreColor=\"2\"/>"
        "<Connection connectionString=\"B=1\" caption=\"b\" backColor=\"zz\" foreColor=\"2\"/>"
        "<Connection connectionString=\"C=1\" caption=\"c\" backColor=\"1\" foreColor=\"2\"/>"
        "</Connections></Dorvex>";
    // Points the values rely on: captions are compared without regard to case, so "SALES" clashes
    // with Sales. An added row takes the sample's colours, so "Other", typed while Sales is
    // selected, gets 0xFF and 0xFFFFFF. In Dorvex.ini each line is a connection string: blank
    // lines are skipped, outer spaces are trimmed and the captions stay empty. Pwd and password
    // pieces are cut from a string before it is saved, so "DSN=p;Pwd=hidden;UID=u;password=also"
    // becomes "DSN=p;UID=u".
    const std::vector<SettingsCase> cases = {
        {"first start, no files",
         std::nullopt,
         std::nullopt,
         {},
         0,
         "Local",
         "DSN=local",
         {},
         {},
         true,
         QList<SavedConnection>{entry("Local", "DSN=local")}},
        {"first start with Dorvex.ini",
         std::nullopt,
         QByteArray("DSN=one\r\n   \r\n  Driver={SQLite3};Database=/two.db  \r\n"),
         {"", ""},
         1,
         std::nullopt,
         std::nullopt,
         {},
         {},
         true,
         QList<SavedConnection>{entry("", "DSN=one"),
                                entry("", "Driver={SQLite3};Database=/two.db")}},
        {"unchanged saved row",
         kThreeRows,
         std::nullopt,
         {"Sales", "Stock", ""},
         1,
         std::nullopt,
         std::nullopt,
         {},
         {},
         true,
         QList<SavedConnection>{kSales, kStock, kNoCaption}},
        {"rename",
         kThreeRows,
         std::nullopt,
         {"Sales", "Stock", ""},
         2,
         "Stock 2",
         std::nullopt,
         {},
         {},
         true,
         QList<SavedConnection>{kSales, entry("Stock 2", "DSN=stock"), kNoCaption}},
        {"rename to another row's caption, OK",
         kThreeRows,
         std::nullopt,
         {"Sales", "Stock", ""},
         2,
         "SALES",
         std::nullopt,
         {MsgResult::Ok},
         {{"Note: The caption 'SALES' has already been used.", 49 | kHelp}},
         true,
         QList<SavedConnection>{kSales, entry("SALES", "DSN=stock"), kNoCaption}},
        {"rename to another row's caption, Cancel",
         kThreeRows,
         std::nullopt,
         {"Sales", "Stock", ""},
         2,
         "sales",
         std::nullopt,
         {MsgResult::Cancel},
         {{"Note: The caption 'sales' has already been used.", 49 | kHelp}},
         std::nullopt,
         std::nullopt},
        {"string only, OK",
         kThreeRows,
         std::nullopt,
         {"Sales", "Stock", ""},
         2,
         std::nullopt,
         "DSN=stock2",
         {MsgResult::Ok},
         {{"The connection string for 'Stock' will be updated.", 65 | kHelp}},
         true,
         QList<SavedConnection>{kSales, entry("Stock", "DSN=stock2"), kNoCaption}},
        {"string only, Cancel",
         kThreeRows,
         std::nullopt,
         {"Sales", "Stock", ""},
         2,
         std::nullopt,
         "DSN=stock2",
         {MsgResult::Cancel},
         {{"The connection string for 'Stock' will be updated.", 65 | kHelp}},
         std::nullopt,
         std::nullopt},
        {"both changed adds a row",
         kThreeRows,
         std::nullopt,
         {"Sales", "Stock", ""},
         1,
         "Other",
         "DSN=other",
         {},
         {},
         true,
         QList<SavedConnection>{kSales, kStock, kNoCaption,
                                entry("Other", "DSN=other", 0xFF, 0xFFFFFF)}},
        {"(new) with a string and no caption",
         kThreeRows,
         std::nullopt,
         {"Sales", "Stock", ""},
         0,
         std::nullopt,
         "DSN=fresh",
         {},
         {},
         true,
         QList<SavedConnection>{kSales, kStock, kNoCaption, entry("", "DSN=fresh")}},
        {"password pieces are never written",
         kThreeRows,
         std::nullopt,
         {"Sales", "Stock", ""},
         0,
         "Secret",
         "DSN=p;Pwd=hidden;UID=u;password=also",
         {},
         {},
         true,
         QList<SavedConnection>{kSales, kStock, kNoCaption, entry("Secret", "DSN=p;UID=u")}},
        {"failed connect writes nothing",
         kThreeRows,
         std::nullopt,
         {"Sales", "Stock", ""},
         0,
         "X",
         "DSN=x",
         {},
         {},
         false,
         std::nullopt},
        {"damaged file is left untouched",
         damaged,
         std::nullopt,
         {},
         0,
         "X",
         "DSN=x",
         {},
         {},
         true,
         std::nullopt},
        {"bad colour ends the read",
         badColour,
         std::nullopt,
         {"a"},
         1,
         std::nullopt,
         std::nullopt,
         {},
         {},
         true,
         QList<SavedConnection>{entry("a", "A=1", 1, 2)}},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left either file behind, and an empty optional has to mean
        // that the file does not exist.
        QFile::remove(globals().settingsFile);
        QFile::remove(globals().legacySettingsFile);
        if (c.settings)
            writeFile(globals().settingsFile, *c.settings);
        if (c.legacy)
            writeFile(globals().legacySettingsFile, *c.legacy);
        // Read before the dialog is built, so a write during loading would show up as well as one
        // during the connect.
        const QByteArray before = readFile(globals().settingsFile);
        // The fixture lives through the whole loop, so requests and prompts of the last case would
        // be counted again in this one.
        requests.clear();
        scripted().clear();

        dlgConnect d(nullptr, link);
        EXPECT_EQ(rowTexts(d, 0), QStringList{"(new)"} + c.listed);
        EXPECT_EQ(currentRow(d), 0);
        // Comes before the typing, because selecting a row fills the caption and string boxes and
        // would overwrite the edits.
        selectRow(d, c.select);
        if (c.caption)
            control<QLineEdit>(d, "txtCaption")->setText(*c.caption);
        if (c.cnStr)
            control<QLineEdit>(d, "txtCnStr")->setText(*c.cnStr);
        // Typed in each case, so that the search for "password" in the saved file covers the box
        // as well as the connection string.
        control<QLineEdit>(d, "txtPassword")->setText("typed-password");
        for (int a : c.answers)
            scripted().answerMessage(a);
        // Queued only where a connect is due. In the Cancel cases the queue stays empty, so a
        // connect that slipped through would fail as unexpected.
        if (c.connectResult)
            results.push_back(*c.connectResult);
        clickButton(d, "cmdConnect");

        const auto asked = scripted().prompts(ScriptedPrompter::Kind::Message);
        // Has to stop the test, since the loop below uses one index for both lists. The cases
        // after this one are then not run.
        ASSERT_EQ(asked.size(), c.prompts.size());
        for (size_t i = 0; i < asked.size(); ++i) {
            EXPECT_EQ(asked[i].text, c.prompts[i].text);
            EXPECT_EQ(asked[i].style, c.prompts[i].style);
            EXPECT_EQ(asked[i].title, "Dorvex");
        }
        EXPECT_EQ(requests.size(), c.connectResult ? 1u : 0u);
        // No connect at all and a failed connect count alike here: in both the dialog stays loaded
        // and the SQL window gets no focus.
        const bool connected = c.connectResult.value_or(false);
        EXPECT_EQ(d.isLoaded(), !connected) << "unloads only after a successful connect";
        EXPECT_EQ(sqlWindowFocused, connected ? 1 : 0);
        // Back to zero so that the next case can again expect exactly one.
        sqlWindowFocused = 0;
        if (c.saved) {
            EXPECT_EQ(savedEntries(), *c.saved);
            // The entries alone would not show a password stored elsewhere in the file, so the raw
            // text is searched too.
            EXPECT_FALSE(readFile(globals().settingsFile).contains("password"));
        } else {
            EXPECT_EQ(readFile(globals().settingsFile), before) << "file changed";
        }
        // The old file is only read: its entries move to the settings file and its own bytes stay
        // as they were.
        if (c.legacy) {
            EXPECT_EQ(readFile(globals().legacySettingsFile), *c.legacy);
        }
        // An empty optional is unequal to a plain value, so cases without a settings file skip
        // this check.
        if (c.settings == kThreeRows && c.saved) {
            EXPECT_TRUE(readFile(globals().settingsFile).contains("<Keep me=\"1\"/>"));
        }
    }
}

// Pins the exact bytes of a file made from nothing: indentation, attribute order, colours as eight
// hex digits, and no group attribute for an entry without a group. The "&" in the string and the
// "<b>" in the caption show that attribute values are escaped.
TEST_F(DlgConnectTest, FirstFileIsWrittenInTheSettingsFormat) {
    dlgConnect d(nullptr, link);
    control<QLineEdit>(d, "txtCnStr")->setText("Provider=SQLite;Data Source=/a&b.db");
    control<QLineEdit>(d, "txtCaption")->setText("A <b>");
    results.push_back(true);
    clickButton(d, "cmdConnect");
    EXPECT_EQ(readFile(globals().settingsFile),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Dorvex>\n  <Connections>\n"
              "    <Connection connectionString=\"Provider=SQLite;Data Source=/a&amp;b.db\" "
              "caption=\"A &lt;b&gt;\" backColor=\"80000005\" foreColor=\"80000008\"/>\n"
              "  </Connections>\n</Dorvex>\n");
}

TEST_F(DlgConnectTest, ConnectRequestCarriesTheFields) {
    writeFile(globals().settingsFile, kThreeRows);
    dlgConnect d(nullptr, link);
    selectRow(d, 1);
    EXPECT_EQ(control<QLineEdit>(d, "txtCaption")->text(), "Sales");
    EXPECT_EQ(control<QLineEdit>(d, "txtCnStr")->text(), "Provider=SQLite;Data Source=/s.db");
    // The sample took these from the selected row: "000000FF" and "00FFFFFF" in the file.
    EXPECT_EQ(d.backColor(), 0xFFu);
    EXPECT_EQ(d.foreColor(), 0xFFFFFFu);
    control<QLineEdit>(d, "txtUsername")->setText("me");
    control<QLineEdit>(d, "txtPassword")->setText("pw");
    EXPECT_FALSE(control<QCheckBox>(d, "chkLoadSchemaFromDB")->isChecked());
    control<QCheckBox>(d, "chkLoadSchemaFromDB")->setChecked(true);
    // Needed for the hidden check below: a dialog that was never shown is not visible anyway, and
    // the check would pass without proving anything.
    d.show();
    results.push_back(true);
    pressKey(control<QLineEdit>(d, "txtCaption"), Qt::Key_Return);  // Enter is Connect
    // Stops the test before front(), which is undefined on an empty vector.
    ASSERT_EQ(requests.size(), 1u);
    const ConnectRequest& r = requests.front();
    EXPECT_EQ(r.cnStr, "Provider=SQLite;Data Source=/s.db");
    EXPECT_EQ(r.user, "me");
    EXPECT_EQ(r.password, "pw");
    EXPECT_EQ(r.caption, "Sales");
    EXPECT_TRUE(r.loadSchema);
    EXPECT_EQ(r.backColor, 0xFFu);
    EXPECT_EQ(r.foreColor, 0xFFFFFFu);
    EXPECT_TRUE(dialogHiddenDuringConnect.front());
    EXPECT_EQ(sampleDuringConnect.front(), std::make_pair(0xFFu, 0xFFFFFFu));
    // The closing quote belongs to the search. It finds an attribute value that ends in the typed
    // text, while a plain "me" would already match the me attribute of the Keep element.
    EXPECT_FALSE(readFile(globals().settingsFile).contains("pw\""));
    EXPECT_FALSE(readFile(globals().settingsFile).contains("me\""));
}

// The check comes before the connector is called. No result is queued, so a connect would also
// fail as unexpected.
TEST_F(DlgConnectTest, EmptyStringWarnsAndStays) {
    dlgConnect d(nullptr, link);
    clickButton(d, "cmdConnect");
    ASSERT_EQ(scripted().prompts().size(), 1u);
    EXPECT_EQ(scripted().last().text, "Please specify a connection string.");
    EXPECT_EQ(scripted().last().style, 48 | kHelp);
    EXPECT_EQ(scripted().last().helpContext, 9200);
    EXPECT_TRUE(d.isLoaded());
    EXPECT_TRUE(requests.empty());
}

// Go: a failed connect brings the dialog back as the user left it; the second,
// successful attempt writes the file.
TEST_F(DlgConnectTest, GoShowsTheDialogAgainAfterAFailedConnect) {
    writeFile(globals().settingsFile, kThreeRows);
    // One result for each attempt: the first fails, the second succeeds.
    results = {false, true};
    int shown = 0;
    // A named std::function and not a plain lambda, so that the action can pass itself to
    // whenModal for the second showing. It captures by reference, which holds because Go returns
    // before these locals end.
    std::function<void(QDialog*)> user = [&](QDialog* dialog) {
        auto& d = *static_cast<dlgConnect*>(dialog);
        ++shown;
        if (shown == 1) {
            selectRow(d, 2);
            control<QLineEdit>(d, "txtCaption")->setText("Stock 2");
            control<QLineEdit>(d, "txtPassword")->setText("pw");
            clickButton(d, "cmdConnect");
            // A watch serves one showing only. This one is armed after the failed connect and
            // before control goes back to Go, so it meets the dialog when it comes back.
            whenModal("dlgConnect", user);
        } else {
            // The row, the edited caption and the password must all outlast the failure; a dialog
            // rebuilt from the file would show "(new)" and empty boxes.
            EXPECT_EQ(currentRow(d), 2);
            EXPECT_EQ(control<QLineEdit>(d, "txtCaption")->text(), "Stock 2");
            EXPECT_EQ(control<QLineEdit>(d, "txtPassword")->text(), "pw");
            clickButton(d, "cmdConnect");
        }
    };
    // Go does not return until the dialog is done with, so the first watch has to be running
    // before the call.
    whenModal("dlgConnect", user);
    dlgConnect::Go(nullptr, link);
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(requests.size(), 2u);
    // Entry 1 was read at the start of the second connect, so it covers everything between the
    // first failure and that moment.
    EXPECT_EQ(fileDuringConnect[1], kThreeRows) << "nothing written after the failure";
    EXPECT_EQ(savedEntries(),
              (QList<SavedConnection>{kSales, entry("Stock 2", "DSN=stock"), kNoCaption}));
    EXPECT_EQ(dlgConnect::current(), nullptr);
    EXPECT_EQ(sqlWindowFocused, 1);
}

// Removing a row changes only the list in the dialog. The file is written after a successful
// connect, so Cancel drops the removals and a new dialog lists all the rows again.
TEST_F(DlgConnectTest, RemovalsThenCancelLeaveTheFile) {
    writeFile(globals().settingsFile, kThreeRows);
    whenModal("dlgConnect", [](QDialog* dialog) {
        auto& d = *static_cast<dlgConnect*>(dialog);
        selectRow(d, 1);
        // With Sales gone, Stock moves up into row 1 and becomes current, so the Delete key below
        // removes Stock without a new selection.
        clickButton(d, "cmdRemove");
        EXPECT_EQ(rowTexts(d, 0), (QStringList{"(new)", "Stock", ""}));
        EXPECT_EQ(currentRow(d), 1);
        EXPECT_EQ(control<QLineEdit>(d, "txtCaption")->text(), "Stock") << "neighbour shown";
        pressKey(list(d), Qt::Key_Delete);
        EXPECT_EQ(rowTexts(d, 0), (QStringList{"(new)", ""}));
        clickButton(d, "cmdCancel");
    });
    dlgConnect::Go(nullptr, link);
    EXPECT_EQ(readFile(globals().settingsFile), kThreeRows);
    dlgConnect again(nullptr, link);
    EXPECT_EQ(rowTexts(again, 0), (QStringList{"(new)", "Sales", "Stock", ""}));
}

TEST_F(DlgConnectTest, ListKeysAndPictureButtons) {
    writeFile(globals().settingsFile, kThreeRows);
    dlgConnect d(nullptr, link);
    d.show();
    QTreeWidget* lsv = list(d);
    // A new dialog has "(new)" selected, so the key is aimed at it. The count stays 4: "(new)" and
    // three saved rows.
    pressKey(lsv, Qt::Key_Delete);
    EXPECT_EQ(lsv->topLevelItemCount(), 4) << "(new) cannot be removed";
    pressKey(lsv, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(rowTexts(d, 0), (QStringList{"(new)", "Sales", "Stock", ""}))
        << "Ctrl+Up on the first row";
    // "(new)" cannot be removed but it can be moved like the other rows: it goes from row 0 to row
    // 1, and the selection goes with it.
    pressKey(lsv, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(rowTexts(d, 0), (QStringList{"Sales", "(new)", "Stock", ""}));
    EXPECT_EQ(currentRow(d), 1) << "the moved row stays selected";
    // Two moves take "(new)" from row 1 to row 3, the last. The third has nowhere to go and must
    // leave both order and selection alone.
    clickButton(d, "cmdMoveDown");
    clickButton(d, "cmdMoveDown");
    EXPECT_EQ(rowTexts(d, 0), (QStringList{"Sales", "Stock", "", "(new)"}));
    clickButton(d, "cmdMoveDown");
    EXPECT_EQ(currentRow(d), 3);
    clickButton(d, "cmdMoveUp");
    EXPECT_EQ(rowTexts(d, 0), (QStringList{"Sales", "Stock", "(new)", ""}));

    // Re-assign: the selected row takes the boxes and the sample.
    selectRow(d, 1);
    control<QLineEdit>(d, "txtCaption")->setText("Stock B");
    control<QLineEdit>(d, "txtCnStr")->setText("DSN=b");
    pressKey(lsv, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(lsv->topLevelItem(1)->text(0), "Stock B");
    EXPECT_EQ(lsv->topLevelItem(1)->text(1), "DSN=b");
    control<QLineEdit>(d, "txtCnStr")->setText("DSN=b;Pwd=secret");
    // On keyboards where plus is the shifted "=", the shortcut arrives as Key_Plus with Shift
    // held, so both forms have to re-assign.
    pressKey(lsv, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(lsv->topLevelItem(1)->text(1), "DSN=b;Pwd=****") << "the list hides passwords";
    // The masking is for display only. The row's entry keeps the real string, which could not be
    // recovered from the text in the cell.
    EXPECT_EQ(d.list().row(1).entry.connectionString, "DSN=b;Pwd=secret");
    selectRow(d, 2);
    // After the moves above, row 2 is "(new)", so this typed caption must not end up in the list.
    control<QLineEdit>(d, "txtCaption")->setText("ignored");
    clickButton(d, "cmdReassign");
    EXPECT_EQ(lsv->topLevelItem(2)->text(0), "(new)") << "(new) is never re-assigned";
    // The row moves of the list do not reach the file until a connect.
    EXPECT_EQ(readFile(globals().settingsFile), kThreeRows);
}

// The question guards the order the user made by hand. Once the list is sorted, a click on the
// same heading reverses it and a click on another sorts by that column, both without asking.
TEST_F(DlgConnectTest, SortingAsksOnceThenReversesOrSwitches) {
    writeFile(globals().settingsFile, kThreeRows);
    dlgConnect d(nullptr, link);
    QHeaderView* header = list(d)->header();
    scripted().answerMessage(MsgResult::Cancel);
    // The signal is emitted directly, so no header position has to be worked out. Cancel leaves
    // the list unsorted, which is why the next click asks again.
    emit header->sectionClicked(0);
    EXPECT_EQ(scripted().last().text, "Sort list by caption?");
    EXPECT_EQ(scripted().last().style, 33 | kHelp);
    EXPECT_EQ(scripted().last().helpContext, 9100);
    EXPECT_EQ(rowTexts(d, 0), (QStringList{"(new)", "Sales", "Stock", ""}));

    scripted().answerMessage(MsgResult::Ok);
    emit header->sectionClicked(0);
    // "(new)" is sorted like any caption: the empty one comes first, then "(new)", then the
    // letters. It was selected before the sort and stays so in its new place.
    EXPECT_EQ(rowTexts(d, 0), (QStringList{"", "(new)", "Sales", "Stock"}));
    EXPECT_EQ(currentRow(d), 1) << "(new) stays selected";
    emit header->sectionClicked(0);
    EXPECT_EQ(rowTexts(d, 0), (QStringList{"Stock", "Sales", "(new)", ""}));
    emit header->sectionClicked(1);
    // Ascending again, although the caption column had just been reversed. "Driver" comes before
    // "DSN" only if case is ignored: r is before s, but a capital S has a lower code than a small
    // r.
    EXPECT_EQ(rowTexts(d, 1), (QStringList{"", "Driver={SQLite3};Database=/n.db", "DSN=stock",
                                           "Provider=SQLite;Data Source=/s.db"}));
    // The two are the cancelled question and the accepted one.
    EXPECT_EQ(scripted().prompts().size(), 2u) << "one question only while unsorted";

    // The sorted order is the file order after the next connect.
    selectRow(d, 2);
    // Row 2 is now Stock, unchanged, so the connect edits nothing and the save shows the order
    // alone. "(new)" is left out of the file.
    results.push_back(true);
    clickButton(d, "cmdConnect");
    EXPECT_EQ(savedEntries(), (QList<SavedConnection>{kNoCaption, kStock, kSales}));
}

// The question names the column that was clicked; section 1 is the connection string.
TEST_F(DlgConnectTest, SecondColumnQuestion) {
    dlgConnect d(nullptr, link);
    scripted().answerMessage(MsgResult::Cancel);
    emit list(d)->header()->sectionClicked(1);
    EXPECT_EQ(scripted().last().text, "Sort list by connection string?");
}

// Sends the press and release straight to the label, so that it sees exactly this button and these
// modifiers. As with a real mouse, the button counts as held during the press and no longer at the
// release.
void clickLabel(QLabel* label, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) {
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, label->mapToGlobal(at), button, button,
                      modifiers);
    QApplication::sendEvent(label, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, label->mapToGlobal(at), button, {},
                        modifiers);
    QApplication::sendEvent(label, &release);
}

// The left button and Alt+B set the background, the right button and Alt+F the foreground; with
// Ctrl held, either goes back to its starting colour without asking.
TEST_F(DlgConnectTest, ColourSample) {
    dlgConnect d(nullptr, link);
    d.show();
    auto* sample = control<QLabel>(d, "labColor");
    EXPECT_EQ(sample->text(), "Colors");
    EXPECT_EQ(d.backColor(), 0x80000005u);
    EXPECT_EQ(d.foreColor(), 0x80000008u);

    // Red is in the lowest byte of these numbers: 0x0000FF shows as QColor(255, 0, 0). The answer
    // has to be queued first, because the click asks for it at once.
    scripted().answerColour(0x0000FFu);
    clickLabel(sample, Qt::LeftButton);
    EXPECT_EQ(scripted().last().text, "80000005") << "the dialog opens on the current colour";
    EXPECT_EQ(d.backColor(), 0x0000FFu);
    EXPECT_EQ(sample->palette().color(QPalette::Window), QColor(255, 0, 0));

    scripted().answerColour(0x00FF00u);
    clickLabel(sample, Qt::RightButton);
    EXPECT_EQ(scripted().last().text, "80000008");
    EXPECT_EQ(d.foreColor(), 0x00FF00u);
    EXPECT_EQ(sample->palette().color(QPalette::WindowText), QColor(0, 255, 0));

    scripted().answerColour(std::nullopt);  // cancelled
    clickLabel(sample, Qt::LeftButton);
    EXPECT_EQ(d.backColor(), 0x0000FFu);

    // Counted before the Ctrl click, to show that a reset opens no colour dialog.
    const size_t asked = scripted().prompts().size();
    clickLabel(sample, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(d.backColor(), 0x80000005u) << "Ctrl resets";
    EXPECT_EQ(scripted().prompts().size(), asked) << "no colour dialog with Ctrl";

    // Alt+B and Alt+F anywhere in the dialog.
    auto* cnStr = control<QLineEdit>(d, "txtCnStr");
    scripted().answerColour(0x123456u);
    pressKey(cnStr, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(d.foreColor(), 0x123456u);
    scripted().answerColour(0x654321u);
    // Sent to the list this time, and to the string box before, to show that the shortcut does not
    // depend on which control has the key.
    pressKey(list(d), Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(d.backColor(), 0x654321u);
    pressKey(cnStr, Qt::Key_F, Qt::AltModifier | Qt::ControlModifier);
    EXPECT_EQ(d.foreColor(), 0x80000008u);
    EXPECT_TRUE(cnStr->text().isEmpty()) << "the key did not reach the box";
    // Each queued colour was taken, so the plain shortcuts did ask and the resets used up no
    // answer.
    EXPECT_TRUE(scripted().drained());

    // The colours travel with a connect and into the file.
    cnStr->setText("DSN=c");
    results.push_back(true);
    clickButton(d, "cmdConnect");
    // The background is the one set with Alt+B; the foreground is the starting value again after
    // Ctrl+Alt+F.
    EXPECT_EQ(savedEntries(), QList<SavedConnection>{entry("", "DSN=c", 0x654321, 0x80000008)});
}

TEST_F(DlgConnectTest, SelectingARowShowsItsColoursAndLeavesTheCredentials) {
    writeFile(globals().settingsFile, kThreeRows);
    dlgConnect d(nullptr, link);
    control<QLineEdit>(d, "txtUsername")->setText("u");
    control<QLineEdit>(d, "txtPassword")->setText("p");
    selectRow(d, 1);
    EXPECT_EQ(d.backColor(), 0xFFu);
    // The list draws a row in its own colours, too: foreground 0xFFFFFF becomes white text.
    EXPECT_EQ(list(d)->topLevelItem(1)->foreground(0).color(), QColor(255, 255, 255));
    // Going back to "(new)" clears the caption and the string and resets the colours. User name
    // and password are not part of a saved row, so what was typed has to stay.
    selectRow(d, 0);
    EXPECT_TRUE(control<QLineEdit>(d, "txtCaption")->text().isEmpty());
    EXPECT_TRUE(control<QLineEdit>(d, "txtCnStr")->text().isEmpty());
    EXPECT_EQ(d.backColor(), 0x80000005u);
    EXPECT_EQ(control<QLineEdit>(d, "txtUsername")->text(), "u");
    EXPECT_EQ(control<QLineEdit>(d, "txtPassword")->text(), "p");
}

TEST_F(DlgConnectTest, DoubleClickConnects) {
    writeFile(globals().settingsFile, kThreeRows);
    dlgConnect d(nullptr, link);
    // A real double-click makes its row current before the signal comes, so the test does the same
    // by hand.
    selectRow(d, 2);
    results.push_back(true);
    emit list(d)->itemDoubleClicked(list(d)->topLevelItem(2), 0);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().cnStr, "DSN=stock");
}

// The builders run one after another on the same box. Each starts from the string the one before
// it left, so the steps depend on their order.
TEST_F(DlgConnectTest, BuilderButtonsReplaceTheString) {
    dlgConnect d(nullptr, link);
    d.show();
    auto* cnStr = control<QLineEdit>(d, "txtCnStr");
    cnStr->setText("Provider=SQLite;Data Source=/a.db;Extra=1");
    // The builder opens modally inside the click, so its watch has to be armed first. The same
    // holds for each builder below.
    whenModal("dlgCnGeneric", [](QDialog* b) {
        EXPECT_EQ(b->findChild<QLineEdit*>("txtDataSource")->text(), "/a.db");
        b->findChild<QLineEdit*>("txtCatalog")->setText("main");
        b->findChild<QPushButton*>("cmdOK")->click();
    });
    clickButton(d, "cmdDBGeneric");
    // OK builds the string anew from the builder's fields: Extra=1 is dropped and the catalog
    // typed in the builder is added.
    EXPECT_EQ(cnStr->text(), "Provider=SQLite;Data Source=/a.db;Initial Catalog=main");

    whenModal("dlgCnSQLSrv", [](QDialog* b) { b->findChild<QPushButton*>("cmdCancel")->click(); });
    clickButton(d, "cmdDBSQLServer");
    // Cancel leaves the string exactly as it was.
    EXPECT_EQ(cnStr->text(), "Provider=SQLite;Data Source=/a.db;Initial Catalog=main");

    whenModal("dlgCnODBC", [](QDialog* b) { b->findChild<QPushButton*>("cmdOK")->click(); });
    clickButton(d, "cmdODBC");
    // Nothing was typed in this builder. The parts were carried over from the old string: the data
    // source became the DSN and the catalog became the Database.
    EXPECT_EQ(cnStr->text(), "DSN=/a.db;Database=main");

    whenModal("dlgCnAccess", [](QDialog* b) {
        b->findChild<QLineEdit*>("txtFile")->setText("/f.mdb");
        b->findChild<QPushButton*>("cmdOK")->click();
    });
    clickButton(d, "cmdDBAccess");
    // The whole string is replaced, so the DSN and Database parts of the last step are gone.
    EXPECT_EQ(cnStr->text(), "Provider=Microsoft.Jet.OLEDB.3.51;Data Source=/f.mdb");

    // The SQLite builder reads the file back and browses for another.
    whenModal("dlgCnSQLite", [](QDialog* b) {
        EXPECT_EQ(b->findChild<QLineEdit*>("txtFile")->text(), "/f.mdb");
        // Queued just before the click, because Browse asks for the file at once. The prompter is
        // reached through a free function, so the lambda needs no capture.
        scripted().answerFile("/data/shop.sqlite");
        b->findChild<QPushButton*>("cmdBrowse")->click();
        b->findChild<QPushButton*>("cmdOK")->click();
    });
    clickButton(d, "cmdDBSQLite");
    EXPECT_EQ(cnStr->text(), "Provider=SQLite;Data Source=/data/shop.sqlite");
}

TEST_F(DlgConnectTest, ControlsCaptionsAndTips) {
    dlgConnect d(nullptr, link);
    EXPECT_EQ(d.windowTitle(), "Connect to Database");
    EXPECT_EQ(list(d)->headerItem()->text(0), "Caption");
    EXPECT_EQ(list(d)->headerItem()->text(1), "Connection String");
    const std::vector<std::pair<const char*, QString>> tips = {
        {"cmdMoveUp", "Move Up (Ctrl+Up)"},
        {"cmdMoveDown", "Move Down (Ctrl+Down)"},
        {"cmdReassign", "Re-assign (update entry) (Ctrl+=)"},
        {"cmdRemove", "Remove (Del)"},
        {"txtCaption", "Friendly name for the database"},
        {"labColor",
         "Left/Right-click to set background/foreground color (Alt+B/F); Hold Ctrl to reset"},
        {"chkLoadSchemaFromDB", "Read all table and field names, to assist in forming queries"},
    };
    // Looked up as plain widgets, since the table mixes buttons, a text box, a label and a check
    // box.
    for (const auto& [name, tip] : tips)
        EXPECT_EQ(child<QWidget>(&d, name)->toolTip(), tip) << name;
    const std::vector<std::pair<const char*, QString>> captions = {
        {"cmdOLEDB", "OLE DB..."},
        {"cmdODBC", "ODBC..."},
        {"cmdDBAccess", "Access..."},
        {"cmdDBSQLite", "SQLite File..."},
        {"cmdDBSQLServer", "SQL Server..."},
        {"cmdDBGeneric", "Other..."},
        {"cmdConnect", "Connect"},
        {"cmdCancel", "Cancel"},
        {"chkLoadSchemaFromDB", "Load &Schema from Database"},
    };
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(child<QAbstractButton>(&d, name)->text(), caption) << name;
    EXPECT_TRUE(child<QPushButton>(&d, "cmdOLEDB")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(&d, "cmdConnect")->isDefault());
    EXPECT_EQ(child<QLineEdit>(&d, "txtPassword")->echoMode(), QLineEdit::Password);
    // Goes by name prefix, so a control added later under one of them is checked without a change
    // here. Children with other names are passed over.
    for (QWidget* w : d.findChildren<QWidget*>())
        if (w->objectName().startsWith("cmd") || w->objectName().startsWith("txt") ||
            w->objectName().startsWith("lsv") || w->objectName().startsWith("chk") ||
            w->objectName() == "labColor") {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        }
}

// A failed save must not undo a successful connect: the dialog unloads, no message appears and the
// file keeps its old contents.
TEST_F(DlgConnectTest, ReadOnlySettingsFileStillConnects) {
    writeFile(globals().settingsFile, kThreeRows);
    QFile::setPermissions(globals().settingsFile, QFileDevice::ReadOwner);
    dlgConnect d(nullptr, link);
    control<QLineEdit>(d, "txtCnStr")->setText("DSN=new");
    results.push_back(true);
    clickButton(d, "cmdConnect");
    EXPECT_FALSE(d.isLoaded());
    EXPECT_TRUE(scripted().prompts().empty()) << "nothing is reported";
    EXPECT_EQ(readFile(globals().settingsFile), kThreeRows);
}

// In a list, Enter can both activate the row and press the default button. Only one result is
// queued, so a second connect for the same key would fail as unexpected.
TEST_F(DlgConnectTest, EnterInTheListConnectsOnce) {
    writeFile(globals().settingsFile, kThreeRows);
    dlgConnect d(nullptr, link);
    d.show();
    selectRow(d, 1);
    list(d)->setFocus();
    results.push_back(true);
    pressKey(list(d), Qt::Key_Return);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().caption, "Sales");
}

TEST_F(DlgConnectTest, AnErrorEscapingTheConnectorIsShownAndTheDialogStays) {
    writeFile(globals().settingsFile, kThreeRows);
    // Replaced before the dialog is built. The return type has to be spelled out, because the body
    // has no return from which bool could be deduced.
    link.connect = [](const ConnectRequest&) -> bool { RaiseAppError("No such database."); };
    dlgConnect d(nullptr, link);
    control<QLineEdit>(d, "txtCnStr")->setText("DSN=x");
    scripted().answerMessage(MsgResult::Ok);
    clickButton(d, "cmdConnect");
    // Reaching this line shows that the error was dealt with inside the click.
    EXPECT_TRUE(d.isLoaded());
    EXPECT_EQ(scripted().last().text, "No such database.");
    // Compared whole: unlike the questions above, this message carries no Help flag.
    EXPECT_EQ(scripted().last().style, MsgStyle::Critical);
    EXPECT_EQ(readFile(globals().settingsFile), kThreeRows);
}

TEST_F(DlgConnectTest, WithoutAConnectorTheDialogStays) {
    // Leaves the dialog with nothing to call. It has to report that as a critical message, stay
    // loaded and create no settings file.
    link.connect = {};
    dlgConnect d(nullptr, link);
    control<QLineEdit>(d, "txtCnStr")->setText("DSN=x");
    scripted().answerMessage(MsgResult::Ok);
    clickButton(d, "cmdConnect");
    EXPECT_TRUE(d.isLoaded());
    EXPECT_EQ(scripted().last().style, MsgStyle::Critical);
    EXPECT_FALSE(QFile::exists(globals().settingsFile));
}

}  // namespace

namespace {

// The two EU shards rows stand first and last, so sorting and filtering have to bring them
// together across the others. In a new list eu2 is row 1, solo, which has no group, row 2, us1 row
// 3 and eu1 row 4.
const QByteArray kGroupedRows =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Dorvex>\n <Connections>\n"
    "  <Connection connectionString=\"DSN=eu2\" caption=\"eu2\" backColor=\"80000005\" "
    "foreColor=\"80000008\" group=\"EU shards\"/>\n"
    "  <Connection connectionString=\"DSN=solo\" caption=\"solo\" backColor=\"80000005\" "
    "foreColor=\"80000008\"/>\n"
    "  <Connection connectionString=\"DSN=us1\" caption=\"us1\" backColor=\"80000005\" "
    "foreColor=\"80000008\" group=\"US\"/>\n"
    "  <Connection connectionString=\"DSN=eu1\" caption=\"eu1\" backColor=\"80000005\" "
    "foreColor=\"80000008\" group=\"EU shards\"/>\n"
    " </Connections>\n</Dorvex>\n";

// Hidden is a flag of the item itself, so this also works on a dialog that was never shown.
QStringList shownCaptions(dlgConnect& d) {
    QStringList out;
    for (int i = 0; i < list(d)->topLevelItemCount(); ++i)
        if (!list(d)->topLevelItem(i)->isHidden())
            out << list(d)->topLevelItem(i)->text(0);
    return out;
}

}  // namespace

TEST_F(DlgConnectTest, GroupColumnStandsBesideTheCaptionAndSorts) {
    writeFile(globals().settingsFile, kGroupedRows);
    dlgConnect d(nullptr, link);
    EXPECT_EQ(list(d)->headerItem()->text(2), "Group");
    // Column 2 is drawn in second place, but item texts and header signals still use its logical
    // number, so the tests go on saying 2.
    EXPECT_EQ(list(d)->header()->visualIndex(2), 1);
    EXPECT_EQ(rowTexts(d, 2), (QStringList{"", "EU shards", "", "US", "EU shards"}));
    scripted().answerMessage(MsgResult::Ok);
    emit list(d)->header()->sectionClicked(2);
    EXPECT_EQ(scripted().last().text, "Sort list by group?");
    // Rows of the same group keep their former order: "(new)" before solo, both without a group,
    // and eu2 before eu1.
    EXPECT_EQ(rowTexts(d, 0), (QStringList{"(new)", "solo", "eu2", "eu1", "us1"}));
}

TEST_F(DlgConnectTest, GroupFilterShowsOneGroupAndHidesTheSelectedRowOfAnother) {
    writeFile(globals().settingsFile, kGroupedRows);
    dlgConnect d(nullptr, link);
    auto* filter = control<QComboBox>(d, "cboGroupFilter");
    ASSERT_NE(filter, nullptr);
    QStringList choices;
    for (int i = 0; i < filter->count(); ++i)
        choices << filter->itemText(i);
    // Each group is offered once, though two rows are in EU shards, between the fixed first and
    // last choices.
    EXPECT_EQ(choices, (QStringList{"All groups", "EU shards", "US", "No group"}));
    selectRow(d, 3);  // us1
    EXPECT_EQ(control<QComboBox>(d, "cboGroup")->currentText(), "US");

    filter->setCurrentIndex(1);
    // Qt sends activated only when a user picks an item, not for setCurrentIndex, so the test
    // sends it itself.
    emit filter->activated(1);
    EXPECT_EQ(shownCaptions(d), (QStringList{"(new)", "eu2", "eu1"}));
    EXPECT_EQ(list(d)->currentItem()->text(0), "(new)") << "us1 is hidden: (new) is selected";
    EXPECT_EQ(control<QLineEdit>(d, "txtCaption")->text(), "");

    // A move passes over the hidden rows: eu1 goes before eu2.
    selectRow(d, 4);
    // eu1 is at row 4 and eu2 at row 1. A single click has to take it past the hidden us1 and
    // solo, or the user would see nothing happen.
    clickButton(d, "cmdMoveUp");
    EXPECT_EQ(shownCaptions(d), (QStringList{"(new)", "eu1", "eu2"}));

    filter->setCurrentIndex(3);
    emit filter->activated(3);
    // "(new)" has no group, yet it was also shown under EU shards: the filter does not hide it.
    EXPECT_EQ(shownCaptions(d), (QStringList{"(new)", "solo"}));
    filter->setCurrentIndex(0);
    emit filter->activated(0);
    EXPECT_EQ(shownCaptions(d).size(), 5);
}

TEST_F(DlgConnectTest, TheGroupFieldIsSavedWithTheConnectionAndGoesWithTheRequest) {
    writeFile(globals().settingsFile, kGroupedRows);
    dlgConnect d(nullptr, link);
    auto* group = control<QComboBox>(d, "cboGroup");
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isEditable());
    EXPECT_EQ(group->accessibleName(), "Group");
    QStringList offered;
    for (int i = 0; i < group->count(); ++i)
        offered << group->itemText(i);
    EXPECT_EQ(offered, (QStringList{"EU shards", "US"}));

    selectRow(d, 2);  // solo, in no group
    // The outer spaces must go, or " Asia " and "Asia" would be two groups. The request and the
    // file both get the trimmed name.
    group->setCurrentText(" Asia ");
    results.push_back(true);
    clickButton(d, "cmdConnect");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().group, "Asia");
    const QList<SavedConnection> saved = savedEntries();
    // Still four: a changed group alone updates the row in place and does not add one.
    ASSERT_EQ(saved.size(), 4);
    // The file has no "(new)", so list row 2 is saved entry 1.
    EXPECT_EQ(saved[1].caption, "solo");
    EXPECT_EQ(saved[1].group, "Asia");
    EXPECT_EQ(saved[0].group, "EU shards");
    EXPECT_TRUE(readFile(globals().settingsFile)
                    .contains("caption=\"solo\" "
                              "backColor=\"80000005\" "
                              "foreColor=\"80000008\" group=\"Asia\""));
}

TEST_F(DlgConnectTest, ReassignTakesTheGroupAndTheFilterOffersIt) {
    writeFile(globals().settingsFile, kGroupedRows);
    dlgConnect d(nullptr, link);
    selectRow(d, 2);
    control<QComboBox>(d, "cboGroup")->setCurrentText("Asia");
    clickButton(d, "cmdReassign");
    // The first 2 is the group column, the second the row.
    EXPECT_EQ(rowTexts(d, 2)[2], "Asia");
    auto* filter = control<QComboBox>(d, "cboGroupFilter");
    // Asia comes right after "All groups" and ahead of EU shards, while "No group" stays last. The
    // choices are refreshed by Re-assign itself, without a connect.
    EXPECT_EQ(filter->findText("Asia"), 1);
    EXPECT_EQ(filter->findText("No group"), filter->count() - 1);
}

TEST_F(DlgConnectTest, F1OnTheGroupBoxesOpensTheGroupsPage) {
    // Done before the dialog is built, so the pages are there by the time F1 is pressed.
    InstallHelpPages();
    dlgConnect d(nullptr, link);
    d.show();
    // The group box is editable, so its keys arrive at the line edit inside it; for the filter F1
    // goes to the box itself.
    ExpectF1OpensPage(control<QComboBox>(d, "cboGroup")->lineEdit(),
                      QStringLiteral("connection-groups.html"));
    ExpectF1OpensPage(control<QComboBox>(d, "cboGroupFilter"),
                      QStringLiteral("connection-groups.html"));
}
