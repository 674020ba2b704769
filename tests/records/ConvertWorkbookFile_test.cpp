// The Excel workbook export through the Records menu's request: the chosen
// file is replaced only by a whole workbook; a value that does not fit or a
// Cancel in the progress dialog leaves the file that was there (or none) and
// no temporary file beside it, and says what happened.
#include "records/ConvertRequest.h"

#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "db/Connection.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include <memory>

namespace {

// Exports a table of 1000 records through RunConversion with scripted answers, then checks three
// things: the messages shown, the bytes of the chosen file and the names in its folder.
class ConvertWorkbookFile : public ::testing::Test {
protected:
    void SetUp() override {
        cn.setConnectionString(QStringLiteral("Provider=SQLite;Mode=ReadWriteCreate;Data Source=") +
                               testFolder() + QStringLiteral("/workbook.db"));
        cn.open();
        cn.execute(QStringLiteral("CREATE TABLE t (id INTEGER, v TEXT)"));
        // The recursive query counts x from 1 to 1000, so record 4 holds the text value 4.
        cn.execute(
            QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE "
                           "x < 1000) INSERT INTO t SELECT x, 'value ' || x FROM c"));
        // The export gets a folder apart from the database, so files() lists only what the export
        // left there.
        folder = testFolder() + QStringLiteral("/out");
        QDir().mkpath(folder);
        path = folder + QStringLiteral("/records.xlsx");
        scripted().clear();
    }
    std::unique_ptr<db::Recordset> query(const QString& sql) {
        auto rs = std::make_unique<db::Recordset>();
        rs->setSource(sql);
        rs->setActiveConnection(&cn);
        rs->open(db::Recordset::adCmdText);
        return rs;
    }
    // The assertion leaves only this helper, so a failed open is reported but the calling test
    // goes on.
    void writeOld() {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kOld);
    }
    // A missing file and an empty one both give an empty array; files() tells them apart.
    QByteArray contents() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The files in the chosen folder: the workbook alone, no temporary one.
    QStringList files() const {
        // Hidden files are listed too, so a temporary file whose name starts with a dot would be
        // noticed.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    void exportWorkbook(const db::Recordset& rs, const ConvertProgress& progress = {}) {
        ConvertRequest request;
        request.format = ConvertFormat::Xlsx;
        // The answer must be queued before the conversion starts, because the request asks for the
        // file while it runs.
        scripted().answerFile(path);
        RunConversion(request, rs, cn.dialect(), progress);
    }
    QStringList messages() const {
        QStringList out;
        for (const auto& p : scripted().prompts(ScriptedPrompter::Kind::Message))
            out << p.text;
        return out;
    }

    static constexpr char kOld[] = "the workbook that was there";
    db::Connection cn;
    QString folder;
    QString path;
};

}  // namespace

TEST_F(ConvertWorkbookFile, AWholeWorkbookReplacesTheFile) {
    writeOld();
    auto rs = query(QStringLiteral("SELECT id, v FROM t"));
    exportWorkbook(*rs);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    // A workbook is a ZIP archive, and PK are the first bytes of one. The old text does not start
    // with them, so this also shows that the file was replaced.
    EXPECT_TRUE(contents().startsWith("PK"));
    EXPECT_EQ(files(), QStringList{QStringLiteral("records.xlsx")});
}

TEST_F(ConvertWorkbookFile, AValueThatDoesNotFitLeavesTheFileThatWasThere) {
    // SQLite's printf repeats the character x 40000 times, which is above the 32767 characters a
    // cell can hold. The other 999 records fit, so the failure comes after some have already been
    // handled.
    cn.execute(QStringLiteral("UPDATE t SET v = printf('%.*c', 40000, 'x') WHERE id = 4"));
    // Sorted by id so that the record with id 4 is also the fourth one, the number the message
    // names.
    auto rs = query(QStringLiteral("SELECT id, v FROM t ORDER BY id"));
    // The first pass starts with an old file, which must keep its bytes; the second starts with
    // none, and none may appear.
    for (bool existed : {true, false}) {
        SCOPED_TRACE(existed);
        // Drops the prompts of the previous pass, so that exactly one message is expected each
        // time.
        scripted().clear();
        QFile::remove(path);
        if (existed)
            writeOld();
        exportWorkbook(*rs);
        const QStringList shown = messages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0], QStringLiteral("The value of v in record 4 is longer than the 32767 "
                                           "characters a worksheet cell holds."));
        EXPECT_TRUE(contents() == (existed ? QByteArray(kOld) : QByteArray()))
            << "the file holds " << contents().size() << " bytes";
        EXPECT_EQ(files(), existed ? QStringList{QStringLiteral("records.xlsx")} : QStringList());
    }
}

TEST_F(ConvertWorkbookFile, ACancelledExportLeavesTheFileThatWasThere) {
    auto rs = query(QStringLiteral("SELECT id, v FROM t"));
    ConvertProgress progress;
    // The first report comes after 256 records, the number the message below gives, so the export
    // stops with 744 of the 1000 records still to go.
    progress.advance = [](qint64) { return false; };  // Cancel at the first report
    for (bool existed : {true, false}) {
        SCOPED_TRACE(existed);
        scripted().clear();
        QFile::remove(path);
        if (existed)
            writeOld();
        exportWorkbook(*rs, progress);
        EXPECT_EQ(messages(),
                  QStringList{QStringLiteral("The export was cancelled after 256 of 1000 records: "
                                             "%1 was not written.")
                                  .arg(path)});
        EXPECT_TRUE(contents() == (existed ? QByteArray(kOld) : QByteArray()))
            << "the file holds " << contents().size() << " bytes";
        EXPECT_EQ(files(), existed ? QStringList{QStringLiteral("records.xlsx")} : QStringList());
    }
}
