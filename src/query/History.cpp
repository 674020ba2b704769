/*
 * Keeps the statements of a window in a fixed ring and derives the history buttons and menu from
 * it. Positions count from the oldest entry and slot() maps them to the array, so dropping the
 * oldest moves mBase instead of the entries. record() is the only method here that changes the
 * state; the others read it.
 */
#include "query/History.h"

namespace {

constexpr quint32 kGreen = 0x00FF00;   // RGB(0, 255, 0)
constexpr quint32 kYellow = 0x00FFFF;  // RGB(255, 255, 0)
constexpr quint32 kCyan = 0xFFFF00;    // RGB(0, 255, 255)
constexpr quint32 kRecordFieldTags = 1;

}  // namespace

void History::record(int position, const QString& tagged, const QString& executed, quint32 kinds,
                     qint32 recordCount) {
    bool added = false;
    if (position == -1) {
        const bool same =
            mCount > 0 && current().executedSql == executed && current().taggedSql == tagged;
        if (!same) {
            // At the last position the base advances and mPos stays at 31: with mBase going from 0
            // to 1, slot(31) is 0, the slot of the entry just dropped.
            if (mPos == kSize - 1)
                mBase = (mBase + 1) % kSize;
            else
                ++mPos;
            // Cuts off the later entries: a new statement at position 2 of 5 goes to position 3
            // and leaves a count of 4.
            mCount = mPos + 1;
            added = true;
        }
    } else {
        mPos = position;
    }
    HistoryEntry& entry = mEntries[slot(mPos)];
    // A re-run or repeated statement keeps its tagged text and kinds; only the executed text and
    // count below are renewed.
    if (added) {
        entry.taggedSql = tagged;
        entry.tagKinds = kinds;
    }
    entry.executedSql = executed;
    entry.recordCount = recordCount;
}

HistoryButtons History::buttons() const {
    HistoryButtons b;
    b.requeryEnabled = mCount > 0;
    if (b.requeryEnabled) {
        const quint32 kinds = current().tagKinds;
        b.requeryTagsVisible = kinds != 0;
        // Kinds 1 gives green, 3 (record fields and stored tags) yellow, and 2 or 4 cyan.
        if (kinds == kRecordFieldTags)
            b.requeryTagsColour = kGreen;
        else if (kinds & kRecordFieldTags)
            b.requeryTagsColour = kYellow;
        else
            b.requeryTagsColour = kCyan;
    }
    b.backEnabled = mPos > 0;
    if (b.backEnabled) {
        const HistoryEntry& e = at(mPos - 1);
        b.backTooltip = QStringLiteral("Back to ") + QString::number(e.recordCount) +
                        QStringLiteral(" record(s) of: ") + SqlSummary(e.executedSql);
    }
    b.forwardEnabled = mPos < mCount - 1;
    if (b.forwardEnabled) {
        const HistoryEntry& e = at(mPos + 1);
        b.forwardTooltip = QStringLiteral("Forward to ") + QString::number(e.recordCount) +
                           QStringLiteral(" record(s) of: ") + SqlSummary(e.executedSql);
        if (e.tagKinds & kRecordFieldTags) {
            b.forwardTagsVisible = true;
            b.forwardTagsTooltip =
                QStringLiteral("Forward (resubstitute tags) to: ") + SqlSummary(e.taggedSql);
            b.forwardTagsColour = e.tagKinds == kRecordFieldTags ? kGreen : kYellow;
        }
    }
    return b;
}

QVector<HistoryMenuItem> History::menuItems(bool forward) const {
    QVector<HistoryMenuItem> items;
    const int step = forward ? 1 : -1;
    const int last = forward ? mCount - 1 : 0;
    // An empty history has mPos -1 and mCount 0, so neither direction enters the loop.
    for (int position = mPos + step;
         (forward ? position <= last : position >= last) && items.size() < 8; position += step) {
        const HistoryEntry& e = at(position);
        items.push_back({SqlSummary(e.executedSql) + QStringLiteral("   [") +
                             QString::number(e.recordCount) + QLatin1Char(']'),
                         int(items.size() + 1) * step});
    }
    return items;
}

QString SqlSummary(const QString& text) {
    QString s = text;
    // Every line break becomes two spaces, whichever line ends the text has:
    // the editor hands over LF, files may keep CR LF.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
    // CR LF pairs are already gone here; replaced singly they would give four spaces.
    s.replace(QLatin1Char('\n'), QStringLiteral("  "));
    s.replace(QLatin1Char('\r'), QStringLiteral("  "));
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    if (s.size() > 80)
        return s.left(80) + QStringLiteral("...");
    return s;
}
