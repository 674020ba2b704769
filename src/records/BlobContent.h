#pragma once

#include <QByteArray>
#include <QString>

// What the BIG view of a binary value shows.
struct BlobContent {
    enum Kind { Picture, Text, Hex } kind = Hex;
    qsizetype pictureOffset = 0;  // Picture: where the image's own bytes start
    QString text;                 // Text: the decoded text; Hex: the dump
};

// A picture when the bytes (or the bytes after an OLE object's header, as
// Access stores pictures) start with a known image signature (BMP, PNG,
// JPEG, GIF, TIFF, ICO, WebP); text when they are valid UTF-8 without control
// characters other than line breaks and tabs; otherwise a hex dump. The
// caller decodes the picture (and falls back to the dump when it cannot).
BlobContent ClassifyBlob(const QByteArray& bytes);

// Offset of an image signature at the start of the bytes or within the
// header room of an OLE object (the first 512 bytes); -1 when there is none.
qsizetype FindImageStart(const QByteArray& bytes);

// Sixteen bytes a line: the offset in hex, the bytes in hex and as ASCII
// (a point for others). At most maxBytes are dumped; a last line says how
// many more there are.
QString HexDump(const QByteArray& bytes, qsizetype maxBytes = 1 << 20);
