#include "editor/TextWindowCharIndex.h"

#include <QString>

#include <algorithm>

qint64 TextWindowCharIndex::charsOf(QByteArrayView utf8) {
    const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // A line that is not ASCII counts as the view decodes it, invalid bytes included.
    return ascii ? utf8.size() : QString::fromUtf8(utf8).size();
}

void TextWindowCharIndex::build(const TextWindowLines& lines) {
    const qint64 count = lines.lineCount();
    mLines = &lines;
    mStarts.assign(static_cast<size_t>(count + 1), 0);
    qint64 at = 0;
    for (qint64 i = 0; i < count; ++i) {
        mStarts[static_cast<size_t>(i)] = at;
        at += charsOf(lines.line(i)) + lineEndChars(i);
    }
    mStarts[static_cast<size_t>(count)] = at;
}

qint64 TextWindowCharIndex::lineEndChars(qint64 line) const {
    // The line end (LF or CR LF) is ASCII: a character a byte.
    const qint64 next =
        line + 1 < mLines->lineCount() ? mLines->lineStart(line + 1) : mLines->text().size();
    return next - mLines->lineEnd(line);
}

qint64 TextWindowCharIndex::lineLength(qint64 line) const {
    const size_t i = static_cast<size_t>(line);
    return mStarts[i + 1] - mStarts[i] - lineEndChars(line);
}

qint64 TextWindowCharIndex::lineAt(qint64 offset) const {
    if (mStarts.size() < 2)
        return 0;
    const auto it = std::upper_bound(mStarts.begin(), mStarts.end() - 1, offset);
    return std::max<qint64>(0, (it - mStarts.begin()) - 1);
}
