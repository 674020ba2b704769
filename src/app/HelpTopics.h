#pragma once

#include <QList>
#include <QString>

// One page of the help folder and the context number that opens it.
struct HelpTopicEntry {
    int context = 0;  // 0: reached from the contents and index only
    QString page;     // file name inside the help folder
    QString title;
};

// The topics of a help folder, read from its index file "topics.txt": one line
// per page, "context page title", context "-" for a page without a number,
// "#" starting a comment. A missing folder or file gives no topics.
class HelpTopics {
public:
    static HelpTopics load(const QString& helpFolder);

    // Parses the text of an index file.
    static QList<HelpTopicEntry> parse(const QString& text);

    const QList<HelpTopicEntry>& entries() const { return mEntries; }
    const HelpTopicEntry* byContext(int context) const;
    const HelpTopicEntry* byPage(const QString& page) const;

    // Full path of a page when the file exists, else empty.
    QString pagePath(const QString& page) const;

    static const QString& contentsPage();
    static const QString& indexPage();

private:
    QString mFolder;
    QList<HelpTopicEntry> mEntries;
};
