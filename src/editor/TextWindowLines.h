#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

// The lines of a UTF-8 text: where each starts, so that a view over a text of
// a hundred megabytes reads only the lines it shows. A line ends at LF; a CR
// before the LF belongs to the line end. The text itself is shared, not copied.
class TextWindowLines {
public:
    void setText(const QByteArray& utf8);
    const QByteArray& text() const { return mText; }

    qint64 lineCount() const { return static_cast<qint64>(mStarts.size()); }
    // Byte offset of a line's first character, and of the end of its text
    // (before its CR LF or LF).
    qint64 lineStart(qint64 line) const { return mStarts[static_cast<size_t>(line)]; }
    qint64 lineEnd(qint64 line) const;
    QByteArrayView line(qint64 line) const;
    // The longest line's length in bytes.
    qint64 longestLine() const { return mLongest; }

    // Columns a line takes with tabs stopping every 8 columns (a UTF-16 unit a column).
    static qint64 columnsOf(QByteArrayView line);

private:
    QByteArray mText;
    std::vector<qint64> mStarts;
    qint64 mLongest = 0;
};
