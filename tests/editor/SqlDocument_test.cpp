#include "editor/SqlDocument.h"

#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "app/MessageBoxes.h"
#include "editor/LineEndKeeper.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

using Kind = ScriptedPrompter::Kind;

QString inTestFolder(const QString& name) {
    return testFolder() + QLatin1Char('/') + name;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// The editor a document is shown in, as text: its lines held the way the SQL
// window's editor holds them (paragraph separators between them), and every
// change reported to the document, as the window reports it.
class TextView : public SqlDocumentView {
public:
    TextView() { doc.load(); }

    QString editorText() const override { return raw; }
    void showText(const QString& text) override {
        raw = toRaw(LineEndKeeper::normalized(text));
        doc.editorChanged();
    }
    void showCaption(const QString& text) override {
        caption = text;
        ++captions;
    }
    void focusEditor() override { ++focused; }

    // Typing at the end; "\n" is the Enter key.
    void type(const QString& text) {
        raw += toRaw(text);
        doc.editorChanged();
    }
    // The editor's text with "\n" between lines, as the user sees it.
    QString shown() const { return QString(raw).replace(QChar::ParagraphSeparator, u'\n'); }

    SqlDocument doc{*this};
    QString raw;
    QString caption;
    int captions = 0;
    int focused = 0;

private:
    static QString toRaw(QString text) { return text.replace(u'\n', QChar::ParagraphSeparator); }
};

class SqlDocumentTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(scripted().drained()); }

    // Opens path on an unchanged document.
    void open(const QString& path) {
        scripted().answerFile(path);
        view.doc.Open();
    }

    TextView view;
};

}  // namespace

TEST_F(SqlDocumentTest, CaptionFollowsTheFileAndTheFirstChange) {
    EXPECT_EQ(view.caption, QStringLiteral("SQL [untitled]"));
    EXPECT_FALSE(view.doc.isModified());
    EXPECT_TRUE(view.doc.filePath().isEmpty());
    view.type(QStringLiteral("s"));
    EXPECT_EQ(view.caption, QStringLiteral("SQL [untitled *]"));
    EXPECT_TRUE(view.doc.isModified());
    const int captions = view.captions;
    view.type(QStringLiteral("elect 1"));
    EXPECT_EQ(view.captions, captions) << "later changes change nothing more";

    const QString path = inTestFolder(QStringLiteral("orders.sql"));
    scripted().answerFile(path);
    view.doc.Save();  // untitled: Save As
    ASSERT_EQ(scripted().prompts(Kind::SaveFile).size(), 1u);
    EXPECT_EQ(view.caption, QStringLiteral("SQL [orders.sql]"));
    EXPECT_EQ(view.doc.caption(), view.caption);
    EXPECT_EQ(view.doc.filePath(), path);
    EXPECT_EQ(view.doc.fileTitle(), QStringLiteral("orders.sql"));
    EXPECT_EQ(readBytes(path), QByteArray("select 1"));
    view.type(QStringLiteral("\n"));
    EXPECT_EQ(view.caption, QStringLiteral("SQL [orders.sql *]"));
}

TEST_F(SqlDocumentTest, EveryCommandGivesTheEditorTheFocusFirst) {
    scripted().cancelFile();
    view.doc.Open();
    scripted().cancelFile();
    view.doc.SaveAs();
    scripted().cancelFile();
    view.doc.Save();  // untitled: Save As, which focuses again
    view.doc.New();
    EXPECT_EQ(view.focused, 5);
}

TEST_F(SqlDocumentTest, TheQuestionToSaveDecidesWhetherTheCallerGoesOn) {
    struct Case {
        const char* name;
        bool changed;
        int answer;       // 0: no question
        bool saveAs;      // Yes on an untitled text opens Save As
        bool cancelSave;  // and the user cancels it
        bool stops;       // CancelQueryFileUnload's result
    };
    const Case cases[] = {
        {"unchanged", false, 0, false, false, false},
        {"No", true, MsgResult::No, false, false, false},
        {"Cancel", true, MsgResult::Cancel, false, false, true},
        {"Yes, save cancelled", true, MsgResult::Yes, true, true, true},
        {"Yes, saved", true, MsgResult::Yes, true, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextView fresh;
        scripted().clear();
        if (c.changed)
            fresh.type(QStringLiteral("abc"));
        if (c.answer)
            scripted().answerMessage(c.answer);
        const QString path = inTestFolder(QStringLiteral("q%1.sql").arg(n++));
        if (c.saveAs) {
            if (c.cancelSave)
                scripted().cancelFile();
            else
                scripted().answerFile(path);
        }
        EXPECT_EQ(fresh.doc.CancelQueryFileUnload(), c.stops);
        const auto questions = scripted().prompts(Kind::Message);
        ASSERT_EQ(questions.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(questions[0].text, QStringLiteral("Save changes to SQL?"));
            EXPECT_EQ(questions[0].style & ~MsgStyle::HelpButton, 51);
        }
        if (c.saveAs && !c.cancelSave) {
            EXPECT_EQ(readBytes(path), QByteArray("abc"));
        }
        EXPECT_TRUE(scripted().drained());
    }
}

TEST_F(SqlDocumentTest, TheQuestionNamesTheFile) {
    const QString path = inTestFolder(QStringLiteral("orders.sql"));
    writeBytes(path, "select 1");
    open(path);
    view.type(QStringLiteral(" x"));
    scripted().answerMessage(MsgResult::Yes);
    view.doc.New();  // Yes saves to the file itself
    EXPECT_EQ(scripted().prompts(Kind::Message).front().text,
              QStringLiteral("Save changes to: orders.sql?"));
    EXPECT_EQ(readBytes(path), QByteArray("select 1 x"));
    EXPECT_EQ(view.caption, QStringLiteral("SQL [untitled]"));
    EXPECT_TRUE(view.raw.isEmpty());
}

TEST_F(SqlDocumentTest, OpenShowsTheFileAndKeepsItsLineEndAndEncoding) {
    const QString path = inTestFolder(QStringLiteral("latin.sql"));
    writeBytes(path, "select 'caf\xe9'\r\nfrom t\r\n");
    open(path);
    EXPECT_EQ(view.shown(), QString::fromLatin1("select 'caf\xe9'\nfrom t\n"));
    EXPECT_FALSE(view.doc.isModified());
    EXPECT_EQ(view.caption, QStringLiteral("SQL [latin.sql]"));
    EXPECT_EQ(view.doc.lineEnd(), QStringLiteral("\r\n"));
    EXPECT_EQ(view.doc.encoding(), SqlFileEncoding::Latin1);
    EXPECT_EQ(view.doc.text(), QString::fromLatin1("select 'caf\xe9'\r\nfrom t\r\n"));
    // A part of the editor's text in the file's line ends, as Execute takes it.
    EXPECT_EQ(view.doc.withLineEnds(QStringLiteral("a") + QChar::ParagraphSeparator + u'b'),
              QStringLiteral("a\r\nb"));

    view.type(QStringLiteral("X"));
    view.doc.Save();
    EXPECT_EQ(readBytes(path), QByteArray("select 'caf\xe9'\r\nfrom t\r\nX"));
    EXPECT_EQ(view.doc.encoding(), SqlFileEncoding::Latin1);

    // New forgets the file: untitled, LF and UTF-8.
    view.doc.New();
    EXPECT_EQ(view.doc.lineEnd(), QStringLiteral("\n"));
    EXPECT_EQ(view.doc.encoding(), SqlFileEncoding::Utf8);
    EXPECT_TRUE(view.doc.filePath().isEmpty());
    view.type(QStringLiteral("a\nb"));
    EXPECT_EQ(view.doc.text(), QStringLiteral("a\nb"));
}

// While unchanged, the text is the file's exactly, whatever line ends it mixes;
// after a change every line the change left alone keeps its own line end.
TEST_F(SqlDocumentTest, AnUnchangedFileSavesItsOwnBytes) {
    const QString path = inTestFolder(QStringLiteral("mixed.sql"));
    writeBytes(path, "a\r\nb\nc\rd");
    open(path);
    for (int i = 0; i < 2; ++i) {
        view.doc.Save();
        EXPECT_EQ(readBytes(path), QByteArray("a\r\nb\nc\rd"));
    }
    view.type(QStringLiteral("X"));
    view.doc.Save();
    EXPECT_EQ(readBytes(path), QByteArray("a\r\nb\nc\rdX"));
    EXPECT_FALSE(view.doc.isModified());
}

TEST_F(SqlDocumentTest, CancelledOrFailedOpenLeavesEverything) {
    const QString good = inTestFolder(QStringLiteral("good.sql"));
    writeBytes(good, "select 1");
    open(good);
    view.type(QStringLiteral("x"));

    scripted().answerMessage(MsgResult::No);
    scripted().cancelFile();
    view.doc.Open();
    const auto dialogs = scripted().prompts(Kind::OpenFile);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].fileName, good) << "the dialog opens on the current file";
    EXPECT_EQ(dialogs[1].filter,
              QStringLiteral("Query Files (*.sql, *.txt)|*.sql;*.txt|All Files (*.*)|*.*"));
    EXPECT_EQ(dialogs[1].defaultExt, QStringLiteral("sql"));

    scripted().answerMessage(MsgResult::No);
    scripted().answerFile(testFolder());  // a folder cannot be read as a file
    view.doc.Open();
    const auto messages = scripted().prompts(Kind::Message);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2].style, MsgStyle::Critical);
    EXPECT_FALSE(messages[2].text.isEmpty());

    EXPECT_EQ(view.shown(), QStringLiteral("select 1x"));
    EXPECT_EQ(view.doc.filePath(), good);
    EXPECT_EQ(view.caption, QStringLiteral("SQL [good.sql *]"));
}

TEST_F(SqlDocumentTest, FailedSaveKeepsTheTextChanged) {
    view.type(QStringLiteral("x"));
    scripted().answerFile(inTestFolder(QStringLiteral("missing/folder/x.sql")));
    view.doc.SaveAs();
    const auto messages = scripted().prompts(Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].style, MsgStyle::Critical);
    EXPECT_TRUE(view.doc.isModified());
    EXPECT_TRUE(view.doc.filePath().isEmpty());
    EXPECT_EQ(view.caption, QStringLiteral("SQL [untitled *]"));
    EXPECT_EQ(view.doc.text(), QStringLiteral("x"));
}

TEST_F(SqlDocumentTest, NewOfAnEmptyTextStillCountsAsAChangeBeforeItResets) {
    // Replacing the text with the same empty text is a change too; the reset
    // that follows leaves the document unchanged and untitled.
    const int before = view.captions;
    view.doc.New();
    EXPECT_EQ(view.captions, before + 2);
    EXPECT_FALSE(view.doc.isModified());
    EXPECT_EQ(view.caption, QStringLiteral("SQL [untitled]"));
    EXPECT_TRUE(view.doc.text().isEmpty());
}

namespace {

QByteArray bytesOf(const char* data, size_t size) {
    return QByteArray(data, static_cast<qsizetype>(size));
}
#define BYTES(literal) bytesOf(literal, sizeof(literal) - 1)

// A UTF-16 file shows as its text and is saved as UTF-16 again, its line ends
// as they were.
TEST_F(SqlDocumentTest, AUtf16FileIsEditedAndSavedInUtf16) {
    const QString path = inTestFolder(QStringLiteral("wide.sql"));
    writeBytes(path, BYTES("\xff\xfe"
                           "a\0\r\0\n\0b\0\n\0c\0\n\0d\0"));
    open(path);
    EXPECT_EQ(view.shown(), QStringLiteral("a\nb\nc\nd"));
    EXPECT_EQ(view.doc.encoding(), SqlFileEncoding::Utf16LE);
    view.type(QStringLiteral("\ne"));
    view.doc.Save();
    EXPECT_EQ(readBytes(path), BYTES("\xff\xfe"
                                     "a\0\r\0\n\0b\0\n\0c\0\n\0d\0\n\0e\0"));
}

// After an edit each line keeps its own line end, a paragraph separator too;
// a new line takes the file's most common one.
TEST_F(SqlDocumentTest, AnEditKeepsTheLineEndsOfTheLinesItLeftAlone) {
    const QString path = inTestFolder(QStringLiteral("mixed.sql"));
    writeBytes(path,
               "a\r\nb\r\nc\nd\xe2\x80\xa9"
               "e");
    open(path);
    EXPECT_EQ(view.doc.lineEnd(), QStringLiteral("\r\n"));
    view.raw = QStringLiteral("a\u2029new\u2029b\u2029c\u2029d\u2029e!");
    view.doc.editorChanged();
    view.doc.Save();
    EXPECT_EQ(readBytes(path), QByteArray("a\r\nnew\r\nb\r\nc\nd\xe2\x80\xa9"
                                          "e!"));

    // The next edit is measured against the file as saved.
    view.raw = QStringLiteral("a\u2029new\u2029b\u2029c\u2029d\u2029e!\u2029f");
    view.doc.editorChanged();
    view.doc.Save();
    EXPECT_EQ(readBytes(path), QByteArray("a\r\nnew\r\nb\r\nc\nd\xe2\x80\xa9"
                                          "e!\r\nf"));
}

// A file that is no text opens only when the user says so.
TEST_F(SqlDocumentTest, ABinaryFileOpensOnlyAfterTheQuestion) {
    const QString good = inTestFolder(QStringLiteral("good.sql"));
    writeBytes(good, "select 1");
    open(good);
    const QString binary = inTestFolder(QStringLiteral("image.png"));
    writeBytes(binary, BYTES("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"));

    scripted().answerFile(binary);
    scripted().answerMessage(MsgResult::No);
    view.doc.Open();
    const auto questions = scripted().prompts(Kind::Message);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, QStringLiteral("'image.png' does not look like a text file.\r\n"
                                                "\r\nOpen it anyway?"));
    EXPECT_EQ(questions[0].style & ~MsgStyle::HelpButton, MsgStyle::YesNo | MsgStyle::Exclamation);
    EXPECT_EQ(view.shown(), QStringLiteral("select 1"));
    EXPECT_EQ(view.doc.filePath(), good);
    EXPECT_FALSE(view.doc.isModified());

    scripted().answerFile(binary);
    scripted().answerMessage(MsgResult::Yes);
    view.doc.Open();
    EXPECT_EQ(view.doc.filePath(), binary);
    EXPECT_EQ(view.caption, QStringLiteral("SQL [image.png]"));
    view.doc.Save();
    EXPECT_EQ(readBytes(binary), BYTES("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"));
}

// A save that fails leaves the file as it was and says why.
TEST_F(SqlDocumentTest, AFailedSaveLeavesTheOldFile) {
    const QString path = inTestFolder(QStringLiteral("locked.sql"));
    writeBytes(path, "select 1");
    open(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    view.type(QStringLiteral("x"));
    view.doc.Save();
    const auto messages = scripted().prompts(Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].style, MsgStyle::Critical);
    EXPECT_FALSE(messages[0].text.isEmpty());
    EXPECT_EQ(readBytes(path), QByteArray("select 1"));
    EXPECT_TRUE(view.doc.isModified());
}

}  // namespace
