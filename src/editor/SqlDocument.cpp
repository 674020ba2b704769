/*
 * Ties the editor's text to a file on disk and tracks whether the two differ. Reading or writing a
 * file records its line ends, encoding and exact text; the first edit drops that exact text, and
 * from then on the text is rebuilt from the editor and the recorded line ends. New and Open first
 * ask about unsaved changes, and both replace the text before they reset the changed mark.
 */
#include "editor/SqlDocument.h"

#include "app/AppError.h"
#include "app/FileUtils.h"
#include "app/MessageBoxes.h"
#include "editor/SqlText.h"

#include <QFileInfo>

namespace {

const QString& queryFileFilter() {
    static const QString filter =
        QStringLiteral("Query Files (*.sql, *.txt)|*.sql;*.txt|All Files (*.*)|*.*");
    return filter;
}

// A file with NUL characters, or not valid in the encoding its byte-order
// mark names, would show as garbage: the user decides.
bool openBinaryAnyway(const QString& title) {
    const QString prompt = u'\'' + title + QStringLiteral("' does not look like a text file.") +
                           QStringLiteral("\r\n\r\nOpen it anyway?");
    return QuestionBox(prompt, MsgStyle::YesNo | MsgStyle::Exclamation) == MsgResult::Yes;
}

}  // namespace

SqlDocument::SqlDocument(SqlDocumentView& view) : mView(view) {
    mDlgCommon.filter = queryFileFilter();
    mDlgCommon.defaultExt = QStringLiteral("sql");
}

void SqlDocument::load() {
    SetFile(QString(), QString());
}

QString SqlDocument::caption() const {
    QString caption = QStringLiteral("SQL [");
    caption += mFileTitle.isEmpty() ? QStringLiteral("untitled") : mFileTitle;
    if (mModified)
        caption += QStringLiteral(" *");
    caption += u']';
    return caption;
}

void SqlDocument::UpdateCaption() {
    mView.showCaption(caption());
}

void SqlDocument::SetFile(const QString& path, const QString& title) {
    mFilePath = path;
    mFileTitle = title;
    mModified = false;
    UpdateCaption();
}

void SqlDocument::editorChanged() {
    if (mModified)
        return;
    mModified = true;
    // From here text() rebuilds from the editor, so the exact copy is out of date.
    mCleanText.clear();
    UpdateCaption();
}

void SqlDocument::replaceText(const QString& text) {
    mView.showText(text);
    editorChanged();
}

QString SqlDocument::text() const {
    if (!mModified)
        return mCleanText;
    // With "a\r\nb\nc" read and b edited to x, this gives "a\r\nx\nc": x takes over the line end
    // of b.
    return mLines.rejoin(mView.editorText());
}

QString SqlDocument::withLineEnds(const QString& editorText) const {
    return WithLineEnds(editorText, mLines.common());
}

bool SqlDocument::CancelQueryFileUnload() {
    if (!mModified)
        return false;
    const QString prompt =
        QStringLiteral("Save changes to") +
        (mFileTitle.isEmpty() ? QStringLiteral(" SQL") : QStringLiteral(": ") + mFileTitle) + u'?';
    switch (QuestionBox(prompt, MsgStyle::YesNoCancel | MsgStyle::Exclamation)) {
        case MsgResult::Yes:
            Save();
            // Still changed after Save means that the write failed or the Save As dialog was
            // cancelled, so the caller must stop.
            return mModified;
        case MsgResult::No:
            return false;
        default:
            return true;
    }
}

void SqlDocument::New() {
    mView.focusEditor();
    if (CancelQueryFileUnload())
        return;
    // Showing text marks the document changed, so this has to come before SetFile, which clears
    // the mark.
    replaceText(QString());
    mLines = FileLineEnds();
    mEncoding = SqlFileEncoding::Utf8;
    SetFile(QString(), QString());
    mCleanText.clear();
}

void SqlDocument::Open() {
    mView.focusEditor();
    if (CancelQueryFileUnload())
        return;
    mDlgCommon.fileName = mFilePath;
    if (!ShowOpenDialog(mDlgCommon, true))
        return;
    readFile(mDlgCommon.fileName, mDlgCommon.fileTitle);
}

// Unlike Open, this does not ask about unsaved changes; a caller that may hold some has to call
// CancelQueryFileUnload first.
bool SqlDocument::OpenFile(const QString& path) {
    mDlgCommon.fileName = path;
    mDlgCommon.fileTitle = QFileInfo(path).fileName();
    return readFile(mDlgCommon.fileName, mDlgCommon.fileTitle);
}

bool SqlDocument::readFile(const QString& path, const QString& title) {
    SqlFileText file;
    try {
        file = ReadSqlFileText(path);
    } catch (const AppError& e) {
        MsgBox(e.description(), MsgStyle::Critical);
        return false;
    }
    // Up to here the document is untouched, so a failed read or a refusal keeps the old text and
    // file.
    if (file.binary && !openBinaryAnyway(title))
        return false;
    replaceText(file.text);
    mLines = FileLineEnds(file.text);
    mEncoding = file.encoding;
    SetFile(path, title);
    // Set last, because the first change reported by replaceText empties it.
    mCleanText = file.text;
    return true;
}

void SqlDocument::Save() {
    mView.focusEditor();
    if (mFilePath.isEmpty()) {
        SaveAs();
        return;
    }
    // Taken before the write, since SaveToFile replaces the line ends that text() works from.
    const QString saved = text();
    if (SaveToFile(mFilePath, saved)) {
        mModified = false;
        mCleanText = saved;
        UpdateCaption();
    }
}

void SqlDocument::SaveAs() {
    mView.focusEditor();
    mDlgCommon.fileName = mFilePath;
    if (!ShowSaveDialog(mDlgCommon, true))
        return;
    const QString saved = text();
    if (SaveToFile(mDlgCommon.fileName, saved)) {
        // The document moves to the new path only once the write succeeded; after a failure it
        // keeps its old file and changed mark.
        SetFile(mDlgCommon.fileName, mDlgCommon.fileTitle);
        mCleanText = saved;
    }
}

bool SqlDocument::SaveToFile(const QString& path, const QString& text) {
    try {
        // The encoding returned may differ from the one passed in, and the next save starts from
        // it. If the write throws, encoding and line ends both stay as they were.
        mEncoding = WriteSqlFile(path, text, mEncoding);
        // The next edit is measured against the file as it now is.
        mLines = FileLineEnds(text);
        return true;
    } catch (const AppError& e) {
        MsgBox(e.description(), MsgStyle::Critical);
        return false;
    }
}
