/*
 * Draws small pictures as vector shapes and wraps them in icons. An icon holds a GridIconEngine,
 * which scales the painter to the 16 by 16 grid and calls its GridDrawing; for the pictures in the
 * enum that function picks the colours from the palette and passes them to draw(). Nothing is
 * drawn when an icon is made, only when a pixmap or a paint is asked for. pixmap() keeps its
 * results until the palette changes, while a direct paint() draws each time.
 */
#include "app/ui/PaintedIcons.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <utility>
#include <vector>

namespace {

// Draws one picture on a 16 by 16 grid.
void draw(QPainter& p, Picture picture, const QColor& ink, const QColor& accent) {
    // The width is in grid units and scales with the painter: 1.2 becomes 2.4 pixels in a 32 pixel
    // icon.
    QPen pen(ink, 1.2);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (picture) {
        case Picture::Execute:
            p.setBrush(accent);
            p.drawPolygon(QPolygonF({{4.5, 2.5}, {13, 8}, {4.5, 13.5}}));
            break;
        case Picture::NewFile:
            p.drawPolygon(
                QPolygonF({{3.5, 1.5}, {9.5, 1.5}, {12.5, 4.5}, {12.5, 14.5}, {3.5, 14.5}}));
            p.drawPolyline(QPolygonF({{9.5, 1.5}, {9.5, 4.5}, {12.5, 4.5}}));
            break;
        case Picture::OpenFile:
            p.drawPolyline(
                QPolygonF({{1.5, 13.5}, {1.5, 3.5}, {5.5, 3.5}, {7, 5}, {12.5, 5}, {12.5, 7.5}}));
            p.setBrush(accent);
            p.drawPolygon(QPolygonF({{1.5, 13.5}, {4, 7.5}, {14.5, 7.5}, {12, 13.5}}));
            break;
        case Picture::SaveFile:
            p.drawPolygon(QPolygonF({{2.5, 2.5}, {12, 2.5}, {13.5, 4}, {13.5, 13.5}, {2.5, 13.5}}));
            p.drawRect(QRectF(5, 2.5, 6, 3.5));
            p.setBrush(accent);
            p.drawRect(QRectF(4.5, 8.5, 7, 5));
            break;
        case Picture::WordWrap:
            p.drawLine(QPointF(2, 3), QPointF(14, 3));
            p.drawLine(QPointF(2, 7), QPointF(12, 7));
            // drawArc counts in sixteenths of a degree, and a negative span runs clockwise. The
            // arc goes from the top of its circle, (11, 7), round the right side to (11, 13),
            // where the next line starts.
            p.drawArc(QRectF(8, 7, 6, 6), 90 * 16, -180 * 16);
            p.drawLine(QPointF(11, 13), QPointF(6, 13));
            p.drawLine(QPointF(6, 13), QPointF(8, 11));
            p.drawLine(QPointF(6, 13), QPointF(8, 15));
            p.drawLine(QPointF(2, 13), QPointF(3, 13));
            break;
        case Picture::Plus:
        case Picture::Minus:
            // Flat caps end the bars exactly at 3 and 13, and a width of 2 centred on 8 covers 7
            // to 9, so the edges fall on whole pixels at size 16.
            p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(3, 8), QPointF(13, 8));
            if (picture == Picture::Plus)
                p.drawLine(QPointF(8, 3), QPointF(8, 13));
            break;
        case Picture::Program: {
            // Body, then the top face over it, then two bands.
            p.setBrush(accent);
            QPainterPath body;
            body.moveTo(2.5, 4);
            body.lineTo(2.5, 12);
            // Unlike drawArc, arcTo takes whole degrees. From the left end at (2.5, 12) it sweeps
            // counterclockwise under the body to (13.5, 12), where the right side goes up.
            body.arcTo(QRectF(2.5, 10, 11, 4), 180, 180);
            body.lineTo(13.5, 4);
            body.closeSubpath();
            p.drawPath(body);
            // Must come after the body: its fill and outline make the round top, whose front half
            // hangs over the body's straight upper edge at y = 4.
            p.drawEllipse(QRectF(2.5, 2, 11, 4));
            p.setBrush(Qt::NoBrush);
            // The lower half of an ellipse only, so each band shows as a curve on the front of the
            // drum.
            p.drawArc(QRectF(2.5, 5, 11, 4), 180 * 16, 180 * 16);
            p.drawArc(QRectF(2.5, 7.5, 11, 4), 180 * 16, 180 * 16);
            break;
        }
        case Picture::TitleBarMinimize:
            p.drawLine(QPointF(4, 12.5), QPointF(12, 12.5));
            break;
        case Picture::TitleBarMaximize:
            p.drawRect(QRectF(3.5, 3.5, 9, 9));
            p.drawLine(QPointF(3.5, 5), QPointF(12.5, 5));
            break;
        case Picture::TitleBarRestore:
            p.drawRect(QRectF(3.5, 6.5, 7, 6));
            p.drawPolyline(
                QPolygonF({{6.5, 6.5}, {6.5, 3.5}, {12.5, 3.5}, {12.5, 9.5}, {10.5, 9.5}}));
            break;
        case Picture::TitleBarClose:
            p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(4, 4), QPointF(12, 12));
            p.drawLine(QPointF(12, 4), QPointF(4, 12));
            break;
        case Picture::TitleBarShade:
        case Picture::TitleBarUnshade: {
            const bool up = picture == Picture::TitleBarShade;
            p.setBrush(ink);
            p.drawPolygon(up ? QPolygonF({{4, 10.5}, {12, 10.5}, {8, 5.5}})
                             : QPolygonF({{4, 5.5}, {12, 5.5}, {8, 10.5}}));
            break;
        }
        case Picture::TitleBarHelp: {
            p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap));
            QPainterPath hook;
            hook.moveTo(5.5, 5.5);
            // Runs clockwise for three quarters of a circle, from the left over the top and the
            // right to the bottom at (8, 7.5), from where the stem drops to (8, 10).
            hook.arcTo(QRectF(5.5, 2.5, 5, 5), 180, -270);
            hook.lineTo(8, 10);
            p.drawPath(hook);
            // A point drawn with a round-capped pen comes out as a dot as wide as the pen.
            p.drawPoint(QPointF(8, 13));
            break;
        }
        case Picture::MoreHorizontal:
        case Picture::MoreVertical:
            // The vertical form is the same pair of chevrons turned a quarter: a point (x, y)
            // lands on (16 - y, x), so the tip (12, 8) moves to (8, 12) and points down. The
            // changed transform is left on the painter, and the caller's restore() undoes it.
            if (picture == Picture::MoreVertical) {
                p.translate(16, 0);
                p.rotate(90);
            }
            p.drawPolyline(QPolygonF({{4, 4.5}, {7.5, 8}, {4, 11.5}}));
            p.drawPolyline(QPolygonF({{8.5, 4.5}, {12, 8}, {8.5, 11.5}}));
            break;
    }
}

// Draws on demand and keeps what it drew: a window's icon is asked for at
// the same sizes more than once while the window is created. The palette's
// key is part of the key, so a palette change draws afresh.
class GridIconEngine : public QIconEngine {
public:
    explicit GridIconEngine(GridDrawing draw, QList<QSize> sizes = {})
        : mDraw(std::move(draw)), mSizes(std::move(sizes)) {}

    // Fits the grid to the largest centred square: in a rectangle 24 wide and 16 high the side is
    // 16 and the drawing starts 4 to the right. save() and restore() keep the scale, pen and hints
    // away from whatever the caller paints next.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const qreal side = qMin(rect.width(), rect.height());
        painter->translate(rect.x() + (rect.width() - side) / 2.0,
                           rect.y() + (rect.height() - side) / 2.0);
        painter->scale(side / 16.0, side / 16.0);
        mDraw(*painter, mode);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // The icon state is not part of the key, because paint() ignores it and on and off look
        // alike.
        const Key key{size.width(), size.height(), mode, QGuiApplication::palette().cacheKey()};
        for (const auto& [k, drawn] : mDrawn)
            if (k == key)
                return drawn;
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        // The painter has to let go of the pixmap before it is copied into the list and returned.
        painter.end();
        // A handful of sizes and modes are ever asked for; a stale palette's
        // pictures go when a new one comes.
        if (!mDrawn.empty() && mDrawn.front().first.palette != key.palette)
            mDrawn.clear();
        // Clearing comes before adding, so all entries share one palette key, and looking at the
        // first is enough to know whether the list is stale.
        mDrawn.emplace_back(key, pixmap);
        return pixmap;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return mSizes; }

    // The copy gets the drawing and the sizes but starts with an empty list of drawn pixmaps.
    QIconEngine* clone() const override { return new GridIconEngine(mDraw, mSizes); }

private:
    struct Key {
        int width;
        int height;
        QIcon::Mode mode;
        qint64 palette;
        bool operator==(const Key&) const = default;
    };

    GridDrawing mDraw;
    QList<QSize> mSizes;
    std::vector<std::pair<Key, QPixmap>> mDrawn;
};

}  // namespace

// QIcon takes ownership of the engine. Without a size list, availableSizes() reports none.
QIcon GridPaintedIcon(GridDrawing draw) {
    return QIcon(new GridIconEngine(std::move(draw)));
}

namespace {

// The returned function holds only the picture. It reads the palette on each call, so an existing
// icon follows a palette change when it is next drawn.
GridDrawing pictureDrawing(Picture picture) {
    return [picture](QPainter& painter, QIcon::Mode mode) {
        const QPalette palette = QGuiApplication::palette();
        const bool disabled = mode == QIcon::Disabled;
        const QColor ink =
            palette.color(disabled ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText);
        // The play triangle is green, the drum blue; other fills are a light
        // tint of the ink.
        QColor accent = ink;
        // A disabled triangle or drum loses its own colour and gets the same quarter-opaque tint
        // as the others, taken from the disabled ink.
        if (picture == Picture::Execute && !disabled)
            accent = QColor(0x2e, 0x9e, 0x3e);
        else if (picture == Picture::Program && !disabled)
            accent = QColor(0x4a, 0x86, 0xc8);
        else
            accent.setAlphaF(0.25);
        draw(painter, picture, ink, accent);
    };
}

}  // namespace

QIcon PaintedIcon(Picture picture) {
    return GridPaintedIcon(pictureDrawing(picture));
}

// Builds the engine itself, since GridPaintedIcon has no way to pass sizes.
QIcon ProgramWindowIcon() {
    return QIcon(
        new GridIconEngine(pictureDrawing(Picture::Program), {QSize(16, 16), QSize(32, 32)}));
}
