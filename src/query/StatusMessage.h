#pragma once

#include <QString>
#include <QTime>

// Backgrounds of the Database window's status messages, as 0x00BBGGRR; the
// text is always white.
namespace StatusColour {
inline constexpr quint32 Black = 0x000000;      // connected, disconnected, using a catalog
inline constexpr quint32 DarkRed = 0x00007F;    // RGB(127, 0, 0): cancelled, interrupted
inline constexpr quint32 Error = 0x0000BF;      // RGB(191, 0, 0): a failed statement
inline constexpr quint32 Records = 0xBF0000;    // RGB(0, 0, 191): records shown
inline constexpr quint32 Affected = 0x00BF00;   // RGB(0, 191, 0): records affected
inline constexpr quint32 Completed = 0x007F00;  // RGB(0, 127, 0): execution completed
inline constexpr quint32 Warnings = 0x0000FF;   // RGB(255, 0, 0): errors occurred
}  // namespace StatusColour

// How the status box paints a background: white text, and a selection in
// reverse (the background's colour on white) rather than in the desktop's
// highlight colours, which a dark desktop may make as dark as the message.
struct StatusPaint {
    quint32 back = StatusColour::Black;
    quint32 text = 0xFFFFFF;
    quint32 selectionBack = 0xFFFFFF;
    quint32 selectionText = StatusColour::Black;
};
StatusPaint StatusColours(quint32 background);

// The text and background of the status box.
struct StatusState {
    QString text;
    quint32 background = StatusColour::Black;
};

// A new message replaces the status with a time prefix; an appended one joins
// the text with a space and ORs its colour into the background.
StatusState ComposeStatus(const StatusState& current, const QString& text, quint32 colour,
                          bool append, const QTime& now);

// The time as the system's long time format writes it, without a zone name.
QString LongTimeText(const QTime& time);

// Height of the status box in twips: 330 unless expanded; expanded it shows
// every wrapped line (240 twips each, plus 90) as far as the window allows.
int StatusHeight(bool expand, int innerHeight, int statusTop, int lineCount);

// Elapsed time as "hh:mm:ss", the hours wrapping after 24.
QString ElapsedText(qint64 milliseconds);
