/*
 * Shows one binary value in a dialog, as a picture, as text or as a hex dump. ClassifyBlob
 * proposes the kind, and the constructor builds a single view for it: a scrolled label for a
 * picture, otherwise a read-only text box. A picture that does not decode ends as a hex dump, so
 * mKind tells what is really shown.
 */
#include "records/ui/frmBlobView.h"

#include "app/Twips.h"
#include "app/ui/FixedFont.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

frmBlobView::frmBlobView(const QString& caption, const QByteArray& bytes, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmBlobView"));
    // The dialog deletes itself on closing, so it must be created with new and not used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    setAccessibleName(QStringLiteral("Binary value"));
    resize(TwipsToPixels(9600), TwipsToPixels(6300));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    BlobContent content = ClassifyBlob(bytes);
    if (content.kind == BlobContent::Picture) {
        // The image data may start further in, so the bytes before pictureOffset are skipped.
        const QImage image = QImage::fromData(bytes.mid(content.pictureOffset));
        if (!image.isNull()) {
            picture = new QLabel(this);
            picture->setObjectName(QStringLiteral("picture"));
            picture->setAccessibleName(QStringLiteral("Picture"));
            picture->setPixmap(QPixmap::fromImage(image));
            picture->setAlignment(Qt::AlignCenter);
            auto* scroll = new QScrollArea(this);
            scroll->setAccessibleName(QStringLiteral("Picture area"));
            scroll->setWidget(picture);
            // The label grows with the area, which keeps a small picture centred; a larger one
            // gets scroll bars.
            scroll->setWidgetResizable(true);
            layout->addWidget(scroll);
            mKind = BlobContent::Picture;
            return;
        }
        // The dump covers the whole value, including the bytes before pictureOffset, and takes the
        // text path below.
        content.kind = BlobContent::Hex;
        content.text = HexDump(bytes);
    }
    mKind = content.kind;
    text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("text"));
    text->setAccessibleName(mKind == BlobContent::Text ? QStringLiteral("Text")
                                                       : QStringLiteral("Hex dump"));
    text->setReadOnly(true);
    // A dump's columns line up only in a fixed-width font with unbroken lines.
    if (mKind == BlobContent::Hex) {
        text->setFont(ProgramFixedFont(9));
        text->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    text->setPlainText(content.text);
    layout->addWidget(text);
}
