#pragma once

#include "app/Prompter.h"
#include "app/SqlFile.h"
#include "editor/FileLineEnds.h"

#include <QString>

// What a document asks of the editor that shows it. The SQL window
// implements it; the editor's text is its raw form, lines separated by
// paragraph separators.
class SqlDocumentView {
public:
    virtual QString editorText() const = 0;
    // Replaces the editor's whole text.
    virtual void showText(const QString& text) = 0;
    virtual void showCaption(const QString& caption) = 0;
    virtual void focusEditor() = 0;

protected:
    ~SqlDocumentView() = default;
};

// The SQL window's text as a file: its path and title, the line ends and
// encoding it is saved with, whether it changed, and the New, Open and Save
// commands. The editor holds the text being edited; the document keeps the
// text exactly as read or written while nothing changed, so saving an
// unchanged file gives back its bytes, and after an edit every line the edit
// left alone keeps its own line end.
class SqlDocument {
public:
    explicit SqlDocument(SqlDocumentView& view);

    // Load: an untitled, unchanged text.
    void load();

    bool isModified() const { return mModified; }
    const QString& filePath() const { return mFilePath; }
    const QString& fileTitle() const { return mFileTitle; }
    // The line end new lines are saved with: the file's most common one.
    const QString& lineEnd() const { return mLines.common(); }
    SqlFileEncoding encoding() const { return mEncoding; }

    // "SQL [" + the file title or "untitled" + " *" while changed + "]".
    QString caption() const;

    // The whole text as it would be saved.
    QString text() const;
    // Text of the editor (raw, a part or all of it) with each line break
    // written as the file's most common line end.
    QString withLineEnds(const QString& editorText) const;

    // Every change of the editor's text: the first one marks the text changed.
    void editorChanged();

    // True when the caller must not go on: the user cancelled the question to
    // save the changed text, or the save failed or was cancelled.
    bool CancelQueryFileUnload();

    // The commands of the SQL window's buttons and the frame's File menu.
    void New();
    void Open();
    void Save();
    void SaveAs();
    // Open without the file dialog: reads path as Open reads the chosen file
    // (a start-up file named on the command line). False, after the message,
    // when it cannot be read.
    bool OpenFile(const QString& path);

private:
    void UpdateCaption();
    void SetFile(const QString& path, const QString& title);
    bool SaveToFile(const QString& path, const QString& text);
    // Reads path into the editor as the document's file, titled title.
    bool readFile(const QString& path, const QString& title);
    // Shows text in the editor; a change even when it equals the old text.
    void replaceText(const QString& text);

    SqlDocumentView& mView;
    FileDialogSpec mDlgCommon;
    bool mModified = false;
    QString mFilePath;
    QString mFileTitle;
    // The lines last read or written, with their line ends.
    FileLineEnds mLines;
    // How the file's bytes are turned into the text and back.
    SqlFileEncoding mEncoding = SqlFileEncoding::Utf8;
    // The exact text last read or written, while the text is unchanged.
    QString mCleanText;
};
