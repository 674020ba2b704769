#pragma once

#include "connections/SavedConnection.h"

#include <QList>
#include <QString>

// The named groups of saved connections: which there are, which connections a
// group holds, and how Connect Group reports its outcome. Names match
// ignoring case, as the Connect dialog's filter does.

struct GroupChoice {
    QString name;
    int count = 0;  // the connections of the group (saved, or windows open)
};

// The groups the entries name, each once with its number of entries, sorted
// by name ignoring case.
QList<GroupChoice> GroupChoices(const QList<SavedConnection>& saved);
// Counts names (one per connection or window) into choices as GroupChoices does.
QList<GroupChoice> GroupChoicesOf(const QStringList& names);
// The entries of the group, in the file's order.
QList<SavedConnection> GroupMembers(const QList<SavedConnection>& saved, const QString& group);
bool SameGroup(const QString& a, const QString& b);

// "12 of 40 connected", the line the progress shows while a group connects.
QString GroupProgressText(int connected, int total);

// A connection of the group that did not open, and why.
struct GroupFailure {
    QString connection;  // its caption, or its string without passwords
    QString message;
};
// The one report of the connections that did not open, listed together:
// "Connected 37 of 40 connections of the group 'EU shards'." then one line
// each "caption: message"; cancelled ones are counted apart.
QString GroupFailuresText(const QString& group, int connected, int total,
                          const QList<GroupFailure>& failures, int cancelled);
