/*
 * Carries a conversion from the user's request to a text window or a saved file. RunConversion is
 * the outer shell that turns exceptions into message boxes, while run does the steps in order: set
 * the range and rows, settle the table name and the target file, convert, then report. Both
 * questions come before any progress is shown, and leaving either unanswered ends the run with
 * nothing converted. The progress callbacks are optional, and once init has been called, unload
 * follows on success and on failure alike.
 */
#include "records/ConvertRequest.h"

#include "app/AppError.h"
#include "app/FileUtils.h"
#include "app/MessageBoxes.h"
#include "app/Prompter.h"
#include "db/Recordset.h"
#include "records/ConvertTableName.h"
#include "records/RecordsConverter.h"

#include <exception>

namespace {

constexpr double kTextWidth = 9600;
constexpr double kTextHeight = 6300;
constexpr int kTableNameHelp = 8704;

// The table INSERT statements name, spelled for the dialect; empty when the
// user gave none.
QString tableName(const ConvertRequest& request, const RecordsConverter& converter,
                  const db::Recordset& records, const db::SqlDialect& dialect) {
    QString name;
    // Two sources are tried before the user is asked: what the fields report, then the FROM of the
    // source text. askTable skips both, so the prompt is certain to appear.
    if (!request.askTable) {
        QList<db::FieldInfo> fields;
        for (int i = 0; i < records.fieldCount(); ++i)
            fields << records.fieldInfo(i);
        name = ConvertTableFromFields(fields, converter.firstColumn(), converter.lastColumn(),
                                      dialect);
        if (name.isEmpty())
            name = ConvertTableFromSql(records.source(), dialect);
    }
    if (name.isEmpty()) {
        QString typed = name;
        if (prompter().getText(kTableNameHelp, QStringLiteral("Table name:-"), typed))
            name = ConvertTableFromInput(typed, dialect);
    }
    return name;
}

// Drives the progress dialog from the converter's counts.
void attachProgress(RecordsConverter& converter, const ConvertProgress& progress) {
    // The converter reports a running total but the dialog takes increments: counts of 100 and
    // then 250 become steps of 100 and 150. The last total sits behind a shared pointer so that it
    // outlives this function. The progress object is captured by reference and must outlive the
    // conversion.
    auto shown = std::make_shared<qint64>(0);
    converter.setProgress([&progress, shown](qint64 done) {
        const qint64 step = done - *shown;
        *shown = done;
        // Without an advance callback the answer is true, so the conversion goes on.
        return !progress.advance || progress.advance(step);
    });
}

void run(const ConvertRequest& request, const db::Recordset& records, const db::SqlDialect& dialect,
         const ConvertProgress& progress) {
    RecordsConverter converter(records, dialect);
    // Must come before tableName, which reads the range back from the converter; the request's own
    // columns may be negative when nothing is selected.
    converter.setColumns(request.firstColumn, request.lastColumn);
    converter.setRows(request.bookmarks);
    const ConvertFormatInfo& info = ConvertFormatInfoOf(request.format);

    FileDialogSpec file;
    if (info.namesTable) {
        const QString table = tableName(request, converter, records, dialect);
        if (table.isEmpty())
            return;
        converter.setTableName(table);
    }
    if (info.writeFile) {
        file.filter = QString::fromLatin1(info.filter) + QStringLiteral("|All Files (*.*)|*.*");
        // The extension of the filter's last pattern (xlsx of *.xlsx).
        file.defaultExt = QString::fromLatin1(info.filter).section(QLatin1Char('.'), -1);
        if (!ShowSaveDialog(file, true))
            return;
    }

    // Decided once, so that init and unload always pair up. With no records the conversion still
    // runs, without a dialog.
    const bool shown = records.recordCount() > 0;
    if (shown && progress.init)
        progress.init(converter.progressMessage(), converter.total());
    attachProgress(converter, progress);
    QByteArray text;
    bool written = true;
    try {
        if (info.writeFile)
            written = info.writeFile(converter, file.fileName);
        else
            text = converter.convert(request.format);
    } catch (...) {
        // Closes the progress dialog before the exception reaches RunConversion, which opens a
        // message box.
        if (shown && progress.unload)
            progress.unload();
        throw;
    }
    if (shown && progress.unload)
        progress.unload();
    // Only writeFile can clear this flag. A stopped text conversion keeps it true and shows its
    // partial text, with the caption note telling how far it got.
    if (!written)
        MsgBox(
            QStringLiteral("The export was cancelled after %1 of %2 records: %3 was not written.")
                .arg(converter.converted())
                .arg(converter.total())
                .arg(file.fileName),
            MsgStyle::Information);
    if (info.writeFile)
        return;
    prompter().showTextUtf8(info.helpContext, text, QString::fromLatin1(info.filter), kTextWidth,
                            kTextHeight, false,
                            ConvertCaptionNote(converter.converted(), converter.total()));
}

}  // namespace

QString ConvertCaptionNote(qint64 done, qint64 total) {
    // 250 of 1000 gives "250 of 1000 records converted"; 1000 of 1000, or 0 of 0, gives an empty
    // note.
    if (done >= total)
        return {};
    return QStringLiteral("%1 of %2 records converted").arg(done).arg(total);
}

void RunConversion(const ConvertRequest& request, const db::Recordset& records,
                   const db::SqlDialect& dialect, const ConvertProgress& progress) {
    try {
        run(request, records, dialect, progress);
    } catch (const AppError& e) {
        MsgBox(e.description(), MsgStyle::Critical);
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()), MsgStyle::Critical);
    }
}
