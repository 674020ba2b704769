/*
 * Checks how stored bytes are sorted into picture, text or hex, and how the hex form is laid out.
 * ClassifyBlob gets hand-made samples first and then the pictures of the Northwind database, while
 * HexDump is compared with lines worked out by hand.
 */
#include "records/BlobContent.h"

#include "SqliteFiles.h"
#include "TestSupport.h"
#include "db/Connection.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>

TEST(BlobContentTest, PicturesTextsAndOtherBytes) {
    struct Case {
        QByteArray bytes;
        BlobContent::Kind kind;
        qsizetype offset;
    };
    // Lengths are passed where samples hold zero bytes or raw binary, because a plain literal
    // would end at its first zero.
    const QByteArray png("\x89PNG\r\n\x1a\n rest", 13);
    const QByteArray jpeg("\xFF\xD8\xFF\xE0 rest", 8);
    const QByteArray bmp("BM\x10\0\0\0\0\0\0\0 rest", 15);
    // An OLE object's header (as Access stores pictures) before a bitmap.
    const QByteArray ole = QByteArray("\x15\x1c\x2f\0\x02\0", 6) + QByteArray(72, 'h') + bmp;
    // The OLE sample has 6 + 72 = 78 bytes before its bitmap, hence that offset. 0xC3 opens a
    // two-byte UTF-8 sequence that 0x28 cannot continue, so those bytes are hex, as is text with a
    // zero inside. The letters BM alone do not make a picture.
    const Case cases[] = {
        {png, BlobContent::Picture, 0},
        {jpeg, BlobContent::Picture, 0},
        {QByteArray("GIF89a rest"), BlobContent::Picture, 0},
        {bmp, BlobContent::Picture, 0},
        {ole, BlobContent::Picture, 78},
        {QByteArray("plain text\nline two\t."), BlobContent::Text, 0},
        {QStringLiteral("caf\u00e9 \u20ac").toUtf8(), BlobContent::Text, 0},
        {QByteArray("\xC3\x28 invalid", 10), BlobContent::Hex, 0},
        {QByteArray("nul\0inside", 10), BlobContent::Hex, 0},
        {QByteArray("BM but no bitmap"), BlobContent::Text, 0},
        {QByteArray(), BlobContent::Hex, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.left(16).toHex().toStdString());
        const BlobContent b = ClassifyBlob(c.bytes);
        EXPECT_EQ(b.kind, c.kind);
        if (c.kind == BlobContent::Picture) {
            // The offset is compared for pictures only, as the other kinds have none to point to.
            EXPECT_EQ(b.pictureOffset, c.offset);
        }
    }
}

TEST(BlobContentTest, HexDumpShowsOffsetsBytesAndCharacters) {
    QByteArray bytes;
    for (int i = 0; i < 20; ++i)
        bytes.append(char(0x41 + i));
    // That makes 21 bytes: a full line of 16, then 5 at offset hexadecimal 10. The unprintable
    // 0x01 appears as a dot.
    bytes.append('\x01');
    const QStringList lines = HexDump(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0],
              QStringLiteral("00000000  41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50  "
                             "ABCDEFGHIJKLMNOP"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("00000010  51 52 53 54 01 ")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("QRST.")));
    // A limit of 16 out of 40 bytes leaves 24 to report.
    EXPECT_TRUE(HexDump(QByteArray(40, 'a'), 16).endsWith(QStringLiteral("... 24 more bytes\n")));
}

TEST(BlobContentTest, NorthwindPicturesAreFound) {
    db::Connection cn;
    cn.setConnectionString(
        sqliteString(testDataPath(QStringLiteral("northwind/northwind.db")), SqliteOpen::ReadOnly));
    cn.open();
    for (const char* sql : {"SELECT Picture FROM Categories", "SELECT Photo FROM Employees"}) {
        auto rs = cn.execute(QString::fromLatin1(sql));
        for (; !rs->eof(); rs->moveNext()) {
            const QByteArray bytes = rs->currentValue(0).toByteArray();
            // Null or empty fields would classify as hex, so they are passed over.
            if (bytes.isEmpty())
                continue;
            EXPECT_EQ(ClassifyBlob(bytes).kind, BlobContent::Picture) << sql;
        }
    }
}
