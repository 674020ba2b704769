#pragma once

#include "editor/TextWindowLines.h"

#include <algorithm>
#include <vector>

// Where each line of a TextWindowLines text starts when the text is counted in
// characters (UTF-16 units, as a QString counts them), line ends included:
// a screen reader asks for text by character offsets, and this answers them
// from the lines without decoding the whole text. Built in one pass that
// decodes only the lines that are not plain ASCII; it reads the lines it was
// built from, which must outlive it unchanged.
class TextWindowCharIndex {
public:
    void build(const TextWindowLines& lines);
    void clear() {
        mStarts.clear();
        mLines = nullptr;
    }
    bool isBuilt() const { return !mStarts.empty(); }

    qint64 lineCount() const { return std::max<qint64>(0, qint64(mStarts.size()) - 1); }
    // The characters of the whole text.
    qint64 total() const { return mStarts.empty() ? 0 : mStarts.back(); }
    // The offset of a line's first character.
    qint64 lineStart(qint64 line) const { return mStarts[static_cast<size_t>(line)]; }
    // The characters of a line without its line end.
    qint64 lineLength(qint64 line) const;
    // The line holding the character at offset (the last line for the end).
    qint64 lineAt(qint64 offset) const;

    // Characters a UTF-8 line decodes to.
    static qint64 charsOf(QByteArrayView utf8);

private:
    qint64 lineEndChars(qint64 line) const;

    const TextWindowLines* mLines = nullptr;
    std::vector<qint64> mStarts;  // each line's start, then the total
};
