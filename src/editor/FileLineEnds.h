#pragma once

#include <QString>
#include <QStringList>

// The lines of a file's text, each with the line end it had, so an edited text
// can be written back with the line ends of the lines the edit left alone: a
// file that mixes line ends keeps them, a paragraph or line separator stays
// one. The lines are split as the editor splits them into paragraphs: at CR
// LF, LF, lone CR and the paragraph separator U+2029 (the line separator
// U+2028 stays inside its line, as in the editor).
class FileLineEnds {
public:
    FileLineEnds();
    explicit FileLineEnds(const QString& text);

    // The line end new lines take: the file's most common of CR LF, LF and CR,
    // the first of equally common ones; LF for a text without any.
    const QString& common() const { return mCommon; }

    // The editor's text, its lines separated by paragraph separators, written
    // back as a file: a line that is one of the file's lines, unchanged or
    // changed in place, ends as it did there; any other line ends with
    // common().
    QString rejoin(const QString& editorText) const;

private:
    QStringList mLines;
    QStringList mEnds;  // mEnds[i] ends mLines[i]; the last line has none
    QString mCommon;
};
