#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The program's named tag values. Keys are the tag names in upper case, so
// names ignore letter case; every lookup upper-cases the name first. An entry
// has no value until its first one is given, then holds the distinct texts
// the tag has had, oldest first; the last text is the current value. Tags are
// never saved: the store lives for the run.
class TagStore {
public:
    using Entry = std::optional<QStringList>;

    static QString keyOf(const QString& name) { return name.toUpper(); }

    bool contains(const QString& name) const { return mEntries.contains(keyOf(name)); }
    // The entry of a tag, or nullptr when the store has no such tag.
    const Entry* find(const QString& name) const;
    bool hasValue(const QString& name) const;
    // The current value; empty when the tag is unknown or has no value yet.
    QString currentValue(const QString& name) const;
    // The remembered values, oldest first; empty when there is none.
    QStringList values(const QString& name) const;
    // The keys in the order the tags were added.
    const QStringList& keys() const { return mKeys; }
    int count() const { return mKeys.size(); }
    bool isEmpty() const { return mKeys.isEmpty(); }

    // Adds a tag with no value yet; raises when its key is taken.
    void add(const QString& name);
    // Moves a tag and its values to a new name; raises when the old name is
    // unknown or the new key belongs to another tag. A change of letter case
    // alone keeps the key.
    void rename(const QString& oldName, const QString& newName);
    // Removes a tag; raises when it is unknown.
    void remove(const QString& name);
    // Makes text the tag's current value: a value it had before moves to the
    // end, a new one is appended (exact, case-sensitive comparison). An empty
    // text is ignored, so a value never goes back to none. Raises when the tag
    // is unknown.
    void giveValue(const QString& name, const QString& text);
    void clear();

private:
    Entry& entryOrRaise(const QString& name);

    QHash<QString, Entry> mEntries;
    QStringList mKeys;
};

// The program-wide store that Main creates empty at start-up.
void CreateTagStore();
TagStore& tagStore();
