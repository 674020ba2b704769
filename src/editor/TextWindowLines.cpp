/*
 * Splits a UTF-8 text into lines by recording the byte offset at which each starts. setText()
 * makes one pass over the bytes, and the other methods cut lines out of the stored text by those
 * offsets.
 */
#include "editor/TextWindowLines.h"

#include <algorithm>
#include <cstring>

void TextWindowLines::setText(const QByteArray& utf8) {
    mText = utf8;
    mStarts.clear();
    mStarts.reserve(static_cast<size_t>(utf8.size() / 64 + 1));
    mLongest = 0;
    const char* const begin = mText.constData();
    const char* const end = begin + mText.size();
    const char* p = begin;
    mStarts.push_back(0);
    while (p < end) {
        const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p));
        if (!nl)
            break;
        const char* next = static_cast<const char*>(nl) + 1;
        // The length here takes in the line end, so "ab\r\n" counts 4.
        mLongest = std::max<qint64>(mLongest, next - p);
        mStarts.push_back(next - begin);
        p = next;
    }
    mLongest = std::max<qint64>(mLongest, end - p);
}

qint64 TextWindowLines::lineEnd(qint64 line) const {
    const size_t i = static_cast<size_t>(line);
    // The last line has no LF and runs to the end of the text.
    qint64 e = i + 1 < mStarts.size() ? mStarts[i + 1] : mText.size();
    if (e > mStarts[i] && i + 1 < mStarts.size()) {
        --e;  // the LF
        if (e > mStarts[i] && mText[e - 1] == '\r')
            --e;
    }
    return e;
}

QByteArrayView TextWindowLines::line(qint64 line) const {
    const qint64 s = lineStart(line);
    return QByteArrayView(mText.constData() + s, lineEnd(line) - s);
}

qint64 TextWindowLines::columnsOf(QByteArrayView line) {
    qint64 cols = 0;
    for (const char c : line) {
        const auto u = static_cast<unsigned char>(c);
        // A tab moves to the next multiple of 8: from column 3 to 8, from 8 to 16.
        if (c == '\t')
            cols = (cols / 8 + 1) * 8;
        else if ((u & 0xC0) != 0x80)
            cols += u >= 0xF0 ? 2 : 1;  // as many columns as UTF-16 units
    }
    return cols;
}
