/*
 * Builds a character index over texts already split into lines and compares it with QString's own
 * decoding of the same bytes. Each text goes to TextWindowLines first and the index is built from
 * that, so the line splitter has to be right before the offsets can be.
 */
#include "editor/TextWindowCharIndex.h"

#include <gtest/gtest.h>
#include <QString>

// The offsets agree with the text decoded whole: each line starts where its
// text starts in the QString, whatever its characters and line ends.
TEST(TextWindowCharIndex, LinesStartWhereTheDecodedTextHasThem) {
    const char* const cases[] = {
        "",
        "one",
        "a\r\nb\r\n",
        "a\nbc\n\nd",
        "\xc3\xa9t\xc3\xa9\r\nx",
        "\xf0\x9f\x98\x80 smile\nnext",
        "bad \xff byte\nafter",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        TextWindowLines lines;
        lines.setText(QByteArray(text));
        TextWindowCharIndex index;
        index.build(lines);
        const QString whole = QString::fromUtf8(text);
        EXPECT_EQ(index.total(), whole.size());
        const QStringList shown = whole.split(QLatin1Char('\n'));
        qint64 at = 0;
        for (qint64 i = 0; i < lines.lineCount(); ++i) {
            QString line = shown[int(i)];
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            EXPECT_EQ(index.lineStart(i), at);
            EXPECT_EQ(index.lineLength(i), line.size());
            EXPECT_EQ(whole.mid(at, line.size()), line);
            EXPECT_EQ(index.lineAt(at), i);
            // The kept carriage return is counted here, and one more for the line feed:
            // "a\r\nb\r\n" puts its three lines at 0, 3 and 6.
            at += shown[int(i)].size() + 1;
        }
        // The offset one past the last character belongs to the last line, even when that line is
        // empty.
        EXPECT_EQ(index.lineAt(index.total()), lines.lineCount() - 1);
    }
}
