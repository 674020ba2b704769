#pragma once

#include <QString>
#include <QVector>
#include <array>
#include <optional>

// One remembered statement of a Database window.
struct HistoryEntry {
    QString taggedSql;     // as the user gave it, with its tags
    quint32 tagKinds = 0;  // kinds of tags met: 1 record fields, 2 stored tags, 4 clipboard
    QString executedSql;   // as last executed: substituted, and edited in the preview
    qint32 recordCount = 0;
};

// What the history buttons of a Database window show.
struct HistoryButtons {
    bool requeryEnabled = false;  // Re-query and Show SQL
    bool requeryTagsVisible = false;
    quint32 requeryTagsColour = 0;  // 0x00BBGGRR
    bool backEnabled = false;
    std::optional<QString> backTooltip;  // unset: keep the last tooltip
    bool forwardEnabled = false;
    std::optional<QString> forwardTooltip;
    bool forwardTagsVisible = false;
    QString forwardTagsTooltip;
    quint32 forwardTagsColour = 0;
};

// One item of the history pop-up menu.
struct HistoryMenuItem {
    QString caption;
    int offset = 0;  // from the current position
};

// The ring of the last 32 statements that returned records, with a current
// position moved by Back, Forward and Re-query as in a web browser.
class History {
public:
    static constexpr int kSize = 32;

    // Slot of a position: position 0 is the oldest entry.
    int slot(int position) const { return (mBase + position) % kSize; }

    int position() const { return mPos; }  // -1 while empty
    int count() const { return mCount; }
    int base() const { return mBase; }
    bool isEmpty() const { return mCount == 0; }

    const HistoryEntry& at(int position) const { return mEntries[slot(position)]; }
    const HistoryEntry& current() const { return at(mPos); }

    // Records a statement that returned records. position is -1 for a new
    // statement, else the position that was re-run. A new statement equal (tagged
    // and executed SQL) to the current entry only refreshes it; otherwise later
    // entries are dropped and, with the ring full, the oldest one.
    void record(int position, const QString& tagged, const QString& executed, quint32 kinds,
                qint32 recordCount);

    HistoryButtons buttons() const;

    // Up to eight entries from the current position towards the oldest (back)
    // or the newest (forward), nearest first.
    QVector<HistoryMenuItem> menuItems(bool forward) const;

private:
    std::array<HistoryEntry, kSize> mEntries;
    int mBase = 0;
    int mCount = 0;
    int mPos = -1;
};

// A statement shortened for tooltips and menus: each line break (CR LF, LF
// or CR) becomes two spaces and each tab one, and more than 80 characters end
// in "...".
QString SqlSummary(const QString& text);
