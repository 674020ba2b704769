#pragma once

#include "records/BlobContent.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;

// The BIG view of a binary value: its picture when the bytes are an image Qt
// reads, its text when they are UTF-8, else a hex dump with offsets. Decoding
// a picture is what first loads Qt's image plugins.
class frmBlobView : public QDialog {
    Q_OBJECT
public:
    frmBlobView(const QString& caption, const QByteArray& bytes, QWidget* parent = nullptr);

    // What the window shows (a picture only when it decoded).
    BlobContent::Kind shownKind() const { return mKind; }
    QLabel* picture = nullptr;
    QPlainTextEdit* text = nullptr;

private:
    BlobContent::Kind mKind = BlobContent::Hex;
};
