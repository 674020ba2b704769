// The program's drawn pictures and the style that hands them out for the
// window chrome.
#include "app/ui/PaintedIcons.h"
#include "app/ui/ProgramStyle.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>

namespace {

int inkedPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0;
    return n;
}

const Picture kAll[] = {
    Picture::Execute,
    Picture::NewFile,
    Picture::OpenFile,
    Picture::SaveFile,
    Picture::WordWrap,
    Picture::Plus,
    Picture::Minus,
    Picture::Program,
    Picture::TitleBarMinimize,
    Picture::TitleBarMaximize,
    Picture::TitleBarRestore,
    Picture::TitleBarClose,
    Picture::TitleBarShade,
    Picture::TitleBarUnshade,
    Picture::TitleBarHelp,
    Picture::MoreHorizontal,
    Picture::MoreVertical,
};

}  // namespace

TEST(PaintedIcons, EveryPictureDrawsAtAnySize) {
    for (const Picture p : kAll) {
        const QIcon icon = PaintedIcon(p);
        ASSERT_FALSE(icon.isNull()) << int(p);
        for (const int size : {16, 24, 48}) {
            const QImage image = icon.pixmap(size).toImage();
            ASSERT_EQ(image.size(), QSize(size, size)) << int(p);
            const int inked = inkedPixels(image);
            // Something is drawn, and it is a picture rather than a filled square.
            EXPECT_GT(inked, size / 4) << int(p) << " at " << size;
            EXPECT_LT(inked, size * size * 3 / 4) << int(p) << " at " << size;
        }
    }
}

TEST(PaintedIcons, DisabledPicturesAreGreyed) {
    const QIcon icon = PaintedIcon(Picture::Execute);
    const QImage normal = icon.pixmap(16, QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(16, QIcon::Disabled).toImage();
    EXPECT_NE(normal, disabled);
    // The play triangle is green only while the button can be used.
    auto greenest = [](const QImage& image) {
        int best = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                if (qAlpha(c) == 255)
                    best = std::max(best, qGreen(c) - qRed(c));
            }
        return best;
    };
    EXPECT_GT(greenest(normal), 60);
    EXPECT_LT(greenest(disabled), 20);
}

TEST(PaintedIcons, AnIconDrawsEachSizeOnceUntilThePaletteChanges) {
    const QIcon icon = PaintedIcon(Picture::Plus);
    const QPixmap first = icon.pixmap(32);
    EXPECT_EQ(icon.pixmap(32).cacheKey(), first.cacheKey());
    EXPECT_NE(icon.pixmap(16).cacheKey(), first.cacheKey());
    EXPECT_NE(icon.pixmap(32, QIcon::Disabled).cacheKey(), first.cacheKey());
    // The ink is the palette's: a new palette draws afresh, in its colours.
    const QPalette before = QGuiApplication::palette();
    QPalette red = before;
    red.setColor(QPalette::Active, QPalette::ButtonText, Qt::red);
    QGuiApplication::setPalette(red);
    const QImage inRed = icon.pixmap(32).toImage();
    QGuiApplication::setPalette(before);
    EXPECT_NE(inRed, first.toImage());
    EXPECT_EQ(icon.pixmap(32).toImage(), first.toImage());
}

TEST(PaintedIcons, TheWindowIconNamesTheSizesWindowManagersShow) {
    const QIcon icon = ProgramWindowIcon();
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    // The same drum as the program's picture.
    EXPECT_EQ(icon.pixmap(32).toImage(), PaintedIcon(Picture::Program).pixmap(32).toImage());
}

TEST(ProgramStyle, DrawsTheWindowChromeAndLeavesTheRestToTheDesktopStyle) {
    ProgramStyle style;
    for (const auto sp :
         {QStyle::SP_TitleBarMenuButton, QStyle::SP_TitleBarMinButton, QStyle::SP_TitleBarMaxButton,
          QStyle::SP_TitleBarNormalButton, QStyle::SP_TitleBarCloseButton,
          QStyle::SP_TitleBarShadeButton, QStyle::SP_TitleBarUnshadeButton,
          QStyle::SP_TitleBarContextHelpButton, QStyle::SP_ToolBarHorizontalExtensionButton,
          QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon icon = style.standardIcon(sp);
        ASSERT_FALSE(icon.isNull()) << int(sp);
        EXPECT_GT(inkedPixels(icon.pixmap(16).toImage()), 4) << int(sp);
        // Drawn, so it offers no fixed sizes read from files.
        EXPECT_TRUE(icon.availableSizes().isEmpty()) << int(sp);
    }
    // Everything else still comes from the desktop's style, pictures and all.
    EXPECT_FALSE(style.standardIcon(QStyle::SP_DialogOkButton).isNull());
    EXPECT_FALSE(style.standardIcon(QStyle::SP_DialogOkButton).availableSizes().isEmpty());
}
