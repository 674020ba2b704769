/*
 * Reads the index of a help folder into entries and finds pages by context number or by file name.
 * Lines that don't fit the format are skipped one by one, so a bad line costs just its own topic.
 * Lookups return pointers into the object's own list, which must outlive them; with duplicates the
 * first line wins.
 */
#include "app/HelpTopics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

HelpTopics HelpTopics::load(const QString& helpFolder) {
    HelpTopics t;
    t.mFolder = helpFolder;
    QFile f(helpFolder + QStringLiteral("/topics.txt"));
    // An empty folder would turn the path into "/topics.txt" at the file system's root, hence the
    // test.
    if (!helpFolder.isEmpty() && f.open(QIODevice::ReadOnly))
        t.mEntries = parse(QString::fromUtf8(f.readAll()));
    return t;
}

QList<HelpTopicEntry> HelpTopics::parse(const QString& text) {
    QList<HelpTopicEntry> out;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() < 2)
            continue;
        HelpTopicEntry e;
        if (parts[0] != QLatin1String("-")) {
            bool ok = false;
            e.context = parts[0].toInt(&ok);
            // Zero is refused because it marks a page without a number, which is what "-" leaves
            // in the entry.
            if (!ok || e.context <= 0)
                continue;
        }
        // The page must stay inside the help folder.
        e.page = parts[1];
        if (e.page.contains(QLatin1Char('/')) || e.page.contains(QLatin1Char('\\')) ||
            e.page.startsWith(QLatin1Char('.')))
            continue;
        // The title is joined again from its words, so runs of spaces in it shrink to one.
        e.title = parts.mid(2).join(QLatin1Char(' '));
        if (e.title.isEmpty())
            e.title = e.page;
        out.append(e);
    }
    return out;
}

const HelpTopicEntry* HelpTopics::byContext(int context) const {
    // Without this, context 0 would find the first page that has no number.
    if (context <= 0)
        return nullptr;
    for (const HelpTopicEntry& e : mEntries)
        if (e.context == context)
            return &e;
    return nullptr;
}

const HelpTopicEntry* HelpTopics::byPage(const QString& page) const {
    for (const HelpTopicEntry& e : mEntries)
        if (e.page == page)
            return &e;
    return nullptr;
}

QString HelpTopics::pagePath(const QString& page) const {
    if (mFolder.isEmpty() || page.isEmpty())
        return {};
    const QString path = mFolder + QLatin1Char('/') + page;
    return QFileInfo(path).isFile() ? path : QString();
}

const QString& HelpTopics::contentsPage() {
    static const QString p = QStringLiteral("contents.html");
    return p;
}

const QString& HelpTopics::indexPage() {
    static const QString p = QStringLiteral("index.html");
    return p;
}
