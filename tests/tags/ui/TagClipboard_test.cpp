/*
 * Runs clipboard tags through substitution against the real system clipboard, once the reader hook
 * is installed.
 */
#include "tags/ui/TagClipboard.h"
#include "RaisedMessage.h"
#include "tags/TagHooks.h"
#include "tags/TagSubstitution.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

TEST(TagClipboard, ClipboardTagsReadTheSystemClipboard) {
    InstallTagClipboardReader();
    QClipboard* clipboard = QGuiApplication::clipboard();
    TagKind kinds = 0;

    clipboard->setText(QStringLiteral("O'Hara"));
    // This form quotes the value and doubles the inner apostrophe, so O'Hara becomes 'O''Hara'.
    EXPECT_EQ(SubstituteTags(QStringLiteral("WHERE n = <*^*>"), kinds, TagContext()),
              QStringLiteral("WHERE n = 'O''Hara'"));
    EXPECT_EQ(kinds, TagKindClipboard);

    // Something that is not text reads as an empty clipboard.
    auto* image = new QMimeData;
    image->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    // The clipboard takes ownership of the object, so the test must not delete it.
    clipboard->setMimeData(image);
    EXPECT_EQ(raisedMessage([&] { SubstituteTags(QStringLiteral("<%^%>"), kinds, TagContext()); }),
              QStringLiteral("The clipboard is empty."));

    // Clipboard and reader are process-wide, so both are reset for later tests.
    clipboard->clear();
    setClipboardTextReader({});
}

}  // namespace
