#include "editor/SqlDocument.h"

#include "app/AppError.h"
#include "app/FileUtils.h"
#include "app/MessageBoxes.h"
#include "editor/SqlText.h"

namespace {

const QString& queryFileFilter() {
    static const QString filter =
        QStringLiteral("Query Files (*.sql, *.txt)|*.sql;*.txt|All Files (*.*)|*.*");
    return filter;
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
    return withLineEnds(mView.editorText());
}

QString SqlDocument::withLineEnds(const QString& editorText) const {
    return WithLineEnds(editorText, mLineEnd);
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
    replaceText(QString());
    mLineEnd = QStringLiteral("\n");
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
    QString text;
    SqlFileEncoding encoding = SqlFileEncoding::Utf8;
    try {
        text = ReadSqlFile(mDlgCommon.fileName, encoding);
    } catch (const AppError& e) {
        MsgBox(e.description(), MsgStyle::Critical);
        return;
    }
    replaceText(text);
    mLineEnd = DetectLineEnd(text);
    mEncoding = encoding;
    SetFile(mDlgCommon.fileName, mDlgCommon.fileTitle);
    mCleanText = text;
}

void SqlDocument::Save() {
    mView.focusEditor();
    if (mFilePath.isEmpty()) {
        SaveAs();
        return;
    }
    const QString saved = text();
    if (SaveToFile(mFilePath)) {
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
    if (SaveToFile(mDlgCommon.fileName)) {
        SetFile(mDlgCommon.fileName, mDlgCommon.fileTitle);
        mCleanText = saved;
    }
}

bool SqlDocument::SaveToFile(const QString& path) {
    try {
        mEncoding = WriteSqlFile(path, text(), mEncoding);
        return true;
    } catch (const AppError& e) {
        MsgBox(e.description(), MsgStyle::Critical);
        return false;
    }
}
