#pragma once

#include "connections/SavedConnection.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>
#include <cstdint>

// The settings file Dorvex.ini.xml with the saved connections:
//   <Dorvex><Connections><Connection connectionString=".." caption=".."
//            backColor="80000005" foreColor="80000008" group=".."/>...</Connections></Dorvex>
// The group attribute is written only for an entry in a group and is
// optional when read: files without it read as before (no group), and copies
// of the program that do not know it read the four others and skip it.
// Everything outside "Connections" survives a rewrite. A file that cannot be
// read is never rewritten: save() refuses until the next load().
class SettingsFile {
public:
    // Reads the file at path. When it does not exist, prepares a new document
    // and imports the connection strings of legacyPath (one per line) if that
    // exists. Reading stops silently at the first unreadable entry.
    void load(const QString& path, const QString& legacyPath);

    // The entries read, in file order.
    const QList<SavedConnection>& connections() const { return mConnections; }

    // False when the file was damaged or has no "Connections" element.
    bool canSave() const { return !mConnectionsElement.isNull(); }

    // Replaces the saved connections with rows (passwords stripped) and writes
    // the file atomically. Entries that could not be read are kept after the
    // rows. False when nothing was written.
    bool save(const QList<SavedConnection>& rows);

    // Colours as text: 8 upper-case hexadecimal digits, zero-padded.
    static QString colorToText(std::uint32_t colour);
    // 1 to 8 hexadecimal digits of either case; false for anything else.
    static bool textToColor(const QString& text, std::uint32_t& colour);

private:
    void importLegacy(const QString& legacyPath);
    bool readEntries();

    QString mPath;
    QDomDocument mDoc;
    QDomElement mConnectionsElement;
    QList<SavedConnection> mConnections;
    QDomElement mFirstUnread;  // first entry that could not be read, if any
};
