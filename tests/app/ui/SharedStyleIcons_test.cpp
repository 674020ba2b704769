// The standard pictures a style is asked for once and shared: the same icon
// each time, as the style itself would draw it, and read again for a new style.
#include "app/ui/SharedStyleIcons.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QStyleFactory>

#include <memory>

namespace {

QImage drawn(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage();
}

TEST(SharedStyleIcons, OnePictureIsReadOnceAndDrawnAsTheStyleDrawsIt) {
    std::unique_ptr<QStyle> style(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(style);
    for (const QStyle::StandardPixmap picture :
         {QStyle::SP_ArrowBack, QStyle::SP_BrowserReload, QStyle::SP_DriveNetIcon}) {
        const QIcon first = SharedStandardIcon(style.get(), picture);
        const QIcon again = SharedStandardIcon(style.get(), picture);
        EXPECT_EQ(first.cacheKey(), again.cacheKey());
        EXPECT_EQ(drawn(first), drawn(style->standardIcon(picture)));
    }
    EXPECT_NE(SharedStandardIcon(style.get(), QStyle::SP_ArrowBack).cacheKey(),
              SharedStandardIcon(style.get(), QStyle::SP_ArrowForward).cacheKey());
}

TEST(SharedStyleIcons, EachStyleReadsItsOwn) {
    std::unique_ptr<QStyle> one(QStyleFactory::create(QStringLiteral("Fusion")));
    std::unique_ptr<QStyle> other(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(one && other);
    EXPECT_NE(SharedStandardIcon(one.get(), QStyle::SP_ArrowBack).cacheKey(),
              SharedStandardIcon(other.get(), QStyle::SP_ArrowBack).cacheKey());
}

}  // namespace
