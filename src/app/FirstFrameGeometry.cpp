/*
 * Sizes the frame from the available area and centres it there, with a fixed size at the origin
 * when the area is invalid.
 */
#include "app/FirstFrameGeometry.h"

#include <algorithm>

QRect FirstFrameGeometry(const QRect& available, const QSize& minimum) {
    if (!available.isValid())
        return QRect(QPoint(0, 0), QSize(1000, 700).expandedTo(minimum));
    // The area bounds last, so it wins over a larger minimum.
    const QSize size = QSize(available.width() * 4 / 5, available.height() * 4 / 5)
                           .expandedTo(minimum)
                           .boundedTo(available.size());
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(available.center());
    return frame;
}
