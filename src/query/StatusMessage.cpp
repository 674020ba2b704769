/*
 * Computes the status box's text, colours and height and formats the times shown, as plain
 * functions of their arguments; the time text also depends on the system locale.
 */
#include "query/StatusMessage.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

StatusState ComposeStatus(const StatusState& current, const QString& text, quint32 colour,
                          bool append, const QTime& now) {
    StatusState next;
    if (append) {
        // The colours' bits add up: Records (0xBF0000) joined by DarkRed (0x00007F) gives
        // 0xBF007F.
        next.background = current.background | colour;
        next.text = current.text + QLatin1Char(' ') + text;
    } else {
        next.background = colour;
        next.text = QLatin1Char('[') + LongTimeText(now) + QStringLiteral("]  ") + text;
    }
    return next;
}

StatusPaint StatusColours(quint32 background) {
    StatusPaint paint;
    paint.back = background;
    paint.selectionText = background;
    return paint;
}

QString LongTimeText(const QTime& time) {
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // Qt's long format names the time zone; the status shows the clock only.
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    format.replace(zone, QString());
    if (format.isEmpty())
        format = QStringLiteral("HH:mm:ss");
    return QLocale::system().toString(time, format);
}

int StatusHeight(bool expand, int innerHeight, int statusTop, int lineCount) {
    if (!expand)
        return 330;
    // The floor of 330 is the height of one line (240 + 90), so a small window cannot push the box
    // below it. With 760 available, two lines take 570, while three need 810 and get 760.
    const int available = std::max(innerHeight - 240 - statusTop, 330);
    const int needed = lineCount * 240 + 90;
    return needed <= available ? needed : available;
}

QString ElapsedText(qint64 milliseconds) {
    // Part seconds are cut off. 90061000 ms is 25 h 1 min 1 s and reads "01:01:01".
    const qint64 seconds = milliseconds / 1000;
    const int h = int((seconds / 3600) % 24);
    const int m = int((seconds / 60) % 60);
    const int s = int(seconds % 60);
    return QStringLiteral("%1:%2:%3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}
