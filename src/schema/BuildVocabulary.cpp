/*
 * Turns the distinct values of one field into words of the custom vocabulary. The query runs as an
 * operation that the progress runner waits for; its rows are then copied into one text, a value a
 * line. That text is shown for confirmation, added to the global word list, and the whole list is
 * saved to the vocabulary file. Database errors, from the statement or from reading its rows, end
 * in one handler that shows them and closes the progress dialog.
 */
#include "schema/BuildVocabulary.h"

#include "app/AppError.h"
#include "app/AppGlobals.h"
#include "app/MessageBoxes.h"
#include "app/ProgressRunner.h"
#include "app/Prompter.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/StatementOperation.h"
#include "schema/SchemaNodes.h"
#include "schema/SchemaSnippets.h"
#include "schema/VocabularyFile.h"

#include <memory>

namespace {

constexpr int kBuildVocabularyHelp = 8310;

// The values of the records' first field, one a line, leading spaces
// removed, nulls and blanks left out; false when the user cancelled.
bool readValues(db::Recordset& rs, ProgressRunner& runner, QString& text) {
    const qint64 n = rs.recordCount();
    runner.InitProgress(QStringLiteral("Reading vocabulary..."), float(n));
    bool completed = true;
    for (qint64 i = 0; i < n; ++i) {
        const db::Recordset::Bookmark row = rs.bookmarkAt(i);
        if (!rs.isNull(row, 0)) {
            QString s = rs.text(row, 0);
            qsizetype lead = 0;
            // Only spaces at the front go; tabs and trailing spaces stay. "  ab " becomes "ab ",
            // and a value of nothing but spaces becomes empty and is left out.
            while (lead < s.size() && s.at(lead) == QLatin1Char(' '))
                ++lead;
            s.remove(0, lead);
            if (!s.isEmpty())
                text += s + QStringLiteral("\r\n");
        }
        // Asked after the row is added, so a Cancel keeps the current value. Null and blank rows
        // count too, since the total is the record count.
        if (!runner.DoProgress(1)) {
            completed = false;
            break;
        }
    }
    runner.Unload();
    return completed;
}

}  // namespace

void BuildVocabulary(db::Connection& cn, ProgressRunner& runner, const SchemaTable& table,
                     const SchemaField& field) {
    const db::SqlDialect& dialect = cn.dialect();
    QString text;
    try {
        auto values = std::make_unique<db::Recordset>();
        values->setSource(QStringLiteral("SELECT DISTINCT ") + dialect.quoteName(field.name) +
                          QStringLiteral(" FROM ") + SqlTableName(dialect, table));
        values->setActiveConnection(&cn);
        values->setCursorType(db::Recordset::adOpenStatic);
        values->setLockType(db::Recordset::adLockReadOnly);
        db::StatementOperation reading(std::move(values), true);
        reading.start();
        runner.Await(reading);
        // The operation holds its error instead of throwing it; raised here, it reaches the
        // handler below.
        if (const db::ErrorPtr error = reading.error())
            throw error->toAppError();
        db::Recordset& rs = *reading.records();
        if (rs.state() == db::Recordset::adStateClosed)
            return;  // cancelled before the first record
        // No records prove an empty table only when the statement ran to its end, not after a
        // Cancel.
        if (reading.completed() && rs.recordCount() == 0) {
            WarningBox(QStringLiteral("The table '") + table.text + QStringLiteral("' is empty."),
                       MsgStyle::Exclamation);
            return;
        }
        // The result is not needed: after a Cancel the values read so far are still in text and
        // are offered.
        readValues(rs, runner, text);
    } catch (const AppError& e) {
        MsgBox(e.description(), MsgStyle::Critical);
        runner.Unload();
        return;
    }
    if (text.isEmpty()) {
        WarningBox(QStringLiteral("All values of '") + field.name + QStringLiteral("' are blank."),
                   MsgStyle::Exclamation);
        return;
    }
    if (!prompter().showText(kBuildVocabularyHelp, text, QString(), 4800, 6300, true, false))
        return;
    // A reference to the shared list, so the added words stay in memory even when saving fails.
    WordList& global = vocabularies().global();
    AddLines(global, text);
    QString error;
    if (!SaveWordList(globals().vocabFile, global, false, &error))
        MsgBox(QStringLiteral("Error saving vocabulary: ") + error, MsgStyle::Critical);
}
