// The drawn pictures on a screen scaled by two: drawn for the physical pixels,
// never a small bitmap blown up.
#include "app/ui/PaintedIcons.h"
#include "app/ui/ProgramStyle.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The scale factor is read when the application starts, before main creates it.
const bool kScaled = [] {
    setenv("QT_SCALE_FACTOR", "2", 1);
    return true;
}();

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

// An image as plain physical pixels, to compare and compose pixel by pixel.
QImage argb(const QImage& image) {
    QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    pixels.setDevicePixelRatio(1.0);
    return pixels;
}

// How far two images of one size lie apart where either shows something
// other than background: the mean difference of their channels there, 0 to
// 255. background is the colour of the image's corner.
double meanDifference(const QImage& a, const QImage& b) {
    const QImage x = argb(a);
    const QImage y = argb(b);
    if (x.size() != y.size())
        return 255;
    const QRgb background = x.pixel(0, 0);
    double sum = 0;
    int shown = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            if (p == background && q == background)
                continue;
            ++shown;
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    return shown ? sum / (4.0 * shown) : 0;
}

// A 1x bitmap blown up to twice its size, the way a screen shows one.
QImage blownUp(const QImage& image) {
    return image.scaled(image.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The picture drawn straight onto side by side pixels, without a pixmap
// between.
QImage oneX(const QIcon& icon, int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, image.rect());
    return image;
}

// What a 2x pixmap of a picture must look like: the drawing itself at the
// physical size, which a blown-up 1x bitmap is far from.
void expectDrawnAtPhysicalSize(const QImage& image, const QImage& drawing, const QImage& coarse,
                               const char* what) {
    const double fromDrawing = meanDifference(image, drawing);
    const double fromCoarse = meanDifference(image, blownUp(coarse));
    EXPECT_LT(fromDrawing, 1.0) << what;
    // The measure tells the two apart.
    EXPECT_GT(fromCoarse, 4 * fromDrawing + 2.0) << what;
}

}  // namespace

TEST(PaintedIconsHighDpi, TheApplicationRunsAtTwiceThePixels) {
    ASSERT_TRUE(kScaled);
    EXPECT_DOUBLE_EQ(qApp->devicePixelRatio(), 2.0);
}

TEST(PaintedIconsHighDpi, PixmapsAreDrawnAtThePhysicalSize) {
    for (const Picture p : kAll) {
        const QIcon icon = PaintedIcon(p);
        for (const int side : {16, 24}) {
            // Asked without a ratio, the icon takes the application's.
            const QPixmap pixmap = icon.pixmap(side);
            EXPECT_EQ(pixmap.size(), QSize(2 * side, 2 * side)) << int(p);
            EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), 2.0) << int(p);
            EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(side, side)) << int(p);

            const std::string what = std::to_string(int(p)) + " at " + std::to_string(side);
            expectDrawnAtPhysicalSize(pixmap.toImage(), oneX(icon, 2 * side), oneX(icon, side),
                                      what.c_str());
        }
    }
}

TEST(PaintedIconsHighDpi, ExplicitRatiosAreHonoured) {
    const QIcon icon = PaintedIcon(Picture::Execute);
    struct Case {
        qreal ratio;
        int physical;
    };
    for (const Case c : {Case{1.0, 16}, Case{1.5, 24}, Case{2.0, 32}, Case{3.0, 48}}) {
        const QPixmap pixmap = icon.pixmap(QSize(16, 16), c.ratio);
        EXPECT_EQ(pixmap.size(), QSize(c.physical, c.physical)) << c.ratio;
        EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), c.ratio);
    }
}

TEST(PaintedIconsHighDpi, AButtonShowsThePictureAtThePhysicalSize) {
    for (const Picture p : {Picture::Execute, Picture::SaveFile, Picture::TitleBarClose}) {
        QToolButton plain;
        plain.setIconSize(QSize(16, 16));
        plain.setFixedSize(24, 24);
        QToolButton pictured;
        pictured.setIconSize(QSize(16, 16));
        pictured.setFixedSize(24, 24);
        pictured.setIcon(PaintedIcon(p));
        const QImage a = argb(plain.grab().toImage());
        const QImage b = argb(pictured.grab().toImage());
        ASSERT_EQ(b.size(), QSize(48, 48));
        // Where the picture lies: the pixels the icon changed.
        QRect changed;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
        ASSERT_FALSE(changed.isEmpty()) << int(p);
        // The button shows the drawing at 32 by 32 physical pixels over its
        // face, not a 16 by 16 bitmap blown up: wherever either would lie
        // near the changed pixels, the drawing matches far better.
        const QIcon icon = PaintedIcon(p);
        auto bestMatch = [&](const QImage& picture) {
            double best = 255;
            for (int dy = -4; dy <= 4; ++dy)
                for (int dx = -4; dx <= 4; ++dx) {
                    const QRect at(changed.center() - QPoint(15 + dx, 15 + dy), QSize(32, 32));
                    QImage face = a.copy(at);
                    QPainter painter(&face);
                    painter.drawImage(0, 0, picture);
                    painter.end();
                    best = std::min(best, meanDifference(b.copy(at), face));
                }
            return best;
        };
        const double fromDrawing = bestMatch(oneX(icon, 32));
        const double fromCoarse = bestMatch(blownUp(oneX(icon, 16)));
        EXPECT_LT(fromDrawing, 1.0) << int(p);
        EXPECT_GT(fromCoarse, 4 * fromDrawing + 2.0) << int(p);
    }
}

TEST(PaintedIconsHighDpi, TheWindowChromeIsDrawnSharpToo) {
    ProgramStyle style;
    for (const auto sp : {QStyle::SP_TitleBarCloseButton, QStyle::SP_TitleBarMenuButton,
                          QStyle::SP_ToolBarHorizontalExtensionButton}) {
        const QIcon icon = style.standardIcon(sp);
        const QPixmap pixmap = icon.pixmap(16);
        EXPECT_EQ(pixmap.size(), QSize(32, 32)) << int(sp);
        expectDrawnAtPhysicalSize(pixmap.toImage(), oneX(icon, 32), oneX(icon, 16), "chrome");
    }
}
