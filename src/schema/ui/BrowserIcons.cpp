/*
 * Paints the node pictures with vector strokes instead of loading images. BrowserNodeIcon wraps a
 * callback that picks the outline colour from the palette and the fill by node kind, then passes
 * both to draw().
 */
#include "schema/ui/BrowserIcons.h"

#include "app/ui/PaintedIcons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace {

// Draws one picture on a 16 by 16 grid.
void draw(QPainter& p, SchemaNodeKind kind, const QColor& ink, const QColor& fill) {
    QPen pen(ink, 1.1);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    switch (kind) {
        case SchemaNodeKind::Database: {
            p.setBrush(fill);
            QPainterPath body;
            body.moveTo(2.5, 4);
            body.lineTo(2.5, 12);
            // The arc starts at the left end (2.5, 12) and sweeps 180 degrees counterclockwise
            // through the bottom to (13.5, 12), which rounds the base of the drum.
            body.arcTo(QRectF(2.5, 10, 11, 4), 180, 180);
            body.lineTo(13.5, 4);
            body.closeSubpath();
            p.drawPath(body);
            // The lid is drawn after the body so that it covers the body's straight top edge at y
            // = 4.
            p.drawEllipse(QRectF(2.5, 2, 11, 4));
            p.setBrush(Qt::NoBrush);
            // drawArc counts in sixteenths of a degree, hence the factor 16, whereas arcTo above
            // takes whole degrees.
            p.drawArc(QRectF(2.5, 6, 11, 4), 180 * 16, 180 * 16);
            break;
        }
        case SchemaNodeKind::Table:
            p.setBrush(Qt::NoBrush);
            // The header band is filled before the lines are drawn, so the outline and the rule at
            // 5.5 stay on top of it.
            p.fillRect(QRectF(1.5, 2.5, 13, 3), fill);
            p.drawRect(QRectF(1.5, 2.5, 13, 11));
            p.drawLine(QPointF(1.5, 5.5), QPointF(14.5, 5.5));
            p.drawLine(QPointF(1.5, 9.5), QPointF(14.5, 9.5));
            p.drawLine(QPointF(6, 5.5), QPointF(6, 13.5));
            p.drawLine(QPointF(10, 5.5), QPointF(10, 13.5));
            break;
        case SchemaNodeKind::Field:
            p.setBrush(fill);
            p.drawRect(QRectF(5.5, 2.5, 5, 11));
            p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 5.5));
            break;
    }
}

}  // namespace

QIcon BrowserNodeIcon(SchemaNodeKind kind) {
    return GridPaintedIcon([kind](QPainter& painter, QIcon::Mode mode) {
        // The palette is read inside the callback, so the outline takes the colours in force when
        // the picture is painted, not when the icon was made.
        const QPalette palette = QGuiApplication::palette();
        const bool disabled = mode == QIcon::Disabled;
        const QColor ink =
            palette.color(disabled ? QPalette::Disabled : QPalette::Active, QPalette::Text);
        QColor fill;
        switch (kind) {
            case SchemaNodeKind::Database:
                fill = QColor(0x4a, 0x86, 0xc8);
                break;
            case SchemaNodeKind::Table:
                fill = QColor(0xe0, 0xa8, 0x30);
                break;
            case SchemaNodeKind::Field:
                fill = QColor(0x6c, 0xb0, 0x5c);
                break;
        }
        // A disabled node keeps its hue at 30 percent opacity.
        if (disabled)
            fill.setAlphaF(0.3);
        draw(painter, kind, ink, fill);
    });
}
