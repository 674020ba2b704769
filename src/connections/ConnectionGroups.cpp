/*
 * Counts, filters and reports saved connections by group, with SameGroup as the one rule for when
 * two names match. GroupChoices gathers the group names and leaves the counting to GroupChoicesOf.
 * The two text functions only format the numbers they are given.
 */
#include "connections/ConnectionGroups.h"

#include <QStringList>

#include <algorithm>

bool SameGroup(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QList<GroupChoice> GroupChoicesOf(const QStringList& names) {
    QList<GroupChoice> out;
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        // The first spelling met is the one kept: "EU", "eu", "US" gives EU with 2 and US with 1.
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const GroupChoice& c) { return SameGroup(c.name, name); });
        if (it == out.end())
            out.append(GroupChoice{name, 1});
        else
            ++it->count;
    }
    std::stable_sort(out.begin(), out.end(), [](const GroupChoice& a, const GroupChoice& b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    return out;
}

QList<GroupChoice> GroupChoices(const QList<SavedConnection>& saved) {
    QStringList names;
    for (const SavedConnection& c : saved)
        names.append(c.group);
    return GroupChoicesOf(names);
}

QList<SavedConnection> GroupMembers(const QList<SavedConnection>& saved, const QString& group) {
    QList<SavedConnection> out;
    // An empty name would otherwise match every connection that has no group.
    if (group.isEmpty())
        return out;
    for (const SavedConnection& c : saved)
        if (SameGroup(c.group, group))
            out.append(c);
    return out;
}

QString GroupProgressText(int connected, int total) {
    return QStringLiteral("%1 of %2 connected").arg(connected).arg(total);
}

QString GroupFailuresText(const QString& group, int connected, int total,
                          const QList<GroupFailure>& failures, int cancelled) {
    // The group's name is filled in last, so a "%1" inside it is not taken for a placeholder.
    QString text = QStringLiteral("Connected %1 of %2 connections of the group '%3'.")
                       .arg(connected)
                       .arg(total)
                       .arg(group);
    if (!failures.isEmpty()) {
        text += QStringLiteral("\r\n\r\nNot connected:");
        // Line feeds in a message become spaces, which keeps "a\nb" on its connection's line as "a
        // b".
        for (const GroupFailure& f : failures)
            text += QStringLiteral("\r\n") + f.connection + QStringLiteral(": ") +
                    QString(f.message).replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
    }
    if (cancelled > 0)
        text += QStringLiteral("\r\n\r\nCancelled: %1").arg(cancelled);
    return text;
}
