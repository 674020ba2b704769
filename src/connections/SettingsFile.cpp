#include "connections/SettingsFile.h"

#include "app/AppError.h"
#include "app/AtomicSave.h"
#include "app/FileUtils.h"
#include "app/TextBytes.h"
#include "connections/ConnectionString.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QXmlStreamWriter>

namespace {

const QString kRoot = QStringLiteral("Dorvex");
const QString kConnections = QStringLiteral("Connections");
const QString kConnection = QStringLiteral("Connection");
const QString kCnStr = QStringLiteral("connectionString");
const QString kCaption = QStringLiteral("caption");
const QString kBackColor = QStringLiteral("backColor");
const QString kForeColor = QStringLiteral("foreColor");
const QString kGroup = QStringLiteral("group");

QString trimSpaces(const QString& line) {
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && line[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && line[end - 1] == QLatin1Char(' '))
        --end;
    return line.mid(begin, end - begin);
}

// Characters XML 1.0 cannot carry; written as they are, they would leave a
// file the next start cannot read.
QString xmlSafe(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r')
            out.append(ch);
    }
    return out;
}

// One "Connection" element. QDom writes attributes in hash order, and their
// order is part of the file format, so the entries are written here.
QByteArray entryXml(const SavedConnection& c) {
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.writeEmptyElement(kConnection);
    w.writeAttribute(kCnStr, xmlSafe(StripCnStrPasswords(c.connectionString)));
    w.writeAttribute(kCaption, xmlSafe(c.caption));
    w.writeAttribute(kBackColor, SettingsFile::colorToText(c.backColor));
    w.writeAttribute(kForeColor, SettingsFile::colorToText(c.foreColor));
    // Last, and only when there is one: a file without groups stays as it was.
    if (!c.group.trimmed().isEmpty())
        w.writeAttribute(kGroup, xmlSafe(c.group.trimmed()));
    w.writeEndDocument();
    return bytes.trimmed();
}

}  // namespace

// Pads to eight upper-case hex digits: 0xFF becomes 000000FF.
QString SettingsFile::colorToText(std::uint32_t colour) {
    return QStringLiteral("%1").arg(colour, 8, 16, QLatin1Char('0')).toUpper();
}

// Takes one to eight hex digits of either case, so the value cannot outgrow 32 bits. For "1F" the
// value goes from 1 to (1 << 4) | 15 = 31. On failure colour is left untouched.
bool SettingsFile::textToColor(const QString& text, std::uint32_t& colour) {
    if (text.isEmpty() || text.size() > 8)
        return false;
    std::uint32_t value = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        std::uint32_t digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        value = (value << 4) | digit;
    }
    colour = value;
    return true;
}

void SettingsFile::load(const QString& path, const QString& legacyPath) {
    mPath = path;
    mDoc = QDomDocument();
    mConnectionsElement = QDomElement();
    mFirstUnread = QDomElement();
    mConnections.clear();

    if (FileExists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !mDoc.setContent(&file)) {
            // A file that exists but cannot be opened or parsed ends the load with no rows and a
            // null Connections element; the legacy file is not tried in its place.
            mDoc = QDomDocument();
            return;
        }
        mConnectionsElement = mDoc.documentElement().firstChildElement(kConnections);
    } else {
        mDoc.appendChild(mDoc.createProcessingInstruction(
            QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
        QDomElement root = mDoc.createElement(kRoot);
        mDoc.appendChild(root);
        mConnectionsElement = mDoc.createElement(kConnections);
        root.appendChild(mConnectionsElement);
        if (FileExists(legacyPath))
            importLegacy(legacyPath);
    }
    if (!mConnectionsElement.isNull())
        readEntries();
}

void SettingsFile::importLegacy(const QString& legacyPath) {
    QFile file(legacyPath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    // Written by older versions on other systems: any of the three line ends,
    // and often not UTF-8 but the system's 8-bit code page.
    QString text = DecodeUtf8OrLatin1(bytes);
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    for (const QString& each : SplitLines(text)) {
        const QString line = trimSpaces(each);
        if (line.isEmpty())
            continue;
        QDomElement e = mDoc.createElement(kConnection);
        e.setAttribute(kCnStr, line);
        e.setAttribute(kCaption, QString());
        e.setAttribute(kBackColor, colorToText(SavedConnection::kDefaultBackColor));
        e.setAttribute(kForeColor, colorToText(SavedConnection::kDefaultForeColor));
        mConnectionsElement.appendChild(e);
    }
}

bool SettingsFile::readEntries() {
    for (QDomElement e = mConnectionsElement.firstChildElement(kConnection); !e.isNull();
         e = e.nextSiblingElement(kConnection)) {
        SavedConnection c;
        const bool complete = e.hasAttribute(kCnStr) && e.hasAttribute(kCaption) &&
                              e.hasAttribute(kBackColor) && e.hasAttribute(kForeColor);
        if (!complete || !textToColor(e.attribute(kBackColor), c.backColor) ||
            !textToColor(e.attribute(kForeColor), c.foreColor)) {
            mFirstUnread = e;
            return false;
        }
        c.connectionString = e.attribute(kCnStr);
        c.caption = e.attribute(kCaption);
        c.group = e.attribute(kGroup).trimmed();
        mConnections.append(c);
    }
    return true;
}

bool SettingsFile::save(const QList<SavedConnection>& rows) {
    if (!canSave())
        return false;
    // The rename of an atomic write would replace a file the user made read-only.
    if (QFileInfo::exists(mPath) && !(QFile::permissions(mPath) & QFileDevice::WriteOwner))
        return false;

    // Entries the last read could not take are written back after the rows, so
    // an entry the program cannot show is never silently lost.
    QList<QDomNode> unread;
    for (QDomElement e = mFirstUnread; !e.isNull(); e = e.nextSiblingElement(kConnection))
        unread.append(e.cloneNode(true));

    while (mConnectionsElement.hasChildNodes())
        mConnectionsElement.removeChild(mConnectionsElement.firstChild());
    // The rows go where this comment stands in QDom's output.
    const QString marker = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!rows.isEmpty())
        mConnectionsElement.appendChild(mDoc.createComment(marker));
    mFirstUnread = QDomElement();
    for (QDomNode& n : unread) {
        QDomElement e = n.toElement();
        if (e.hasAttribute(kCnStr))
            e.setAttribute(kCnStr, StripCnStrPasswords(e.attribute(kCnStr)));
        mConnectionsElement.appendChild(e);
        if (mFirstUnread.isNull())
            mFirstUnread = e;
    }

    // The bytes are UTF-8 whatever the file declared before.
    const QDomNode first = mDoc.firstChild();
    if (first.isProcessingInstruction() && first.nodeName() == QLatin1String("xml"))
        mDoc.replaceChild(
            mDoc.createProcessingInstruction(QStringLiteral("xml"),
                                             QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")),
            first);

    QByteArray bytes = mDoc.toByteArray(2);
    if (!rows.isEmpty()) {
        const QByteArray comment = "<!--" + marker.toLatin1() + "-->";
        const qsizetype at = bytes.indexOf(comment);
        if (at < 0)
            return false;
        qsizetype lineStart = at;
        while (lineStart > 0 && bytes[lineStart - 1] == ' ')
            --lineStart;
        const QByteArray indent = bytes.mid(lineStart, at - lineStart);
        QByteArray entries;
        for (const SavedConnection& c : rows) {
            if (!entries.isEmpty())
                entries += '\n' + indent;
            entries += entryXml(c);
        }
        bytes.replace(at, comment.size(), entries);
        mConnectionsElement.removeChild(mConnectionsElement.firstChild());
    }

    // Server, user and database names are nobody else's business: a new file
    // is the user's alone, an existing one keeps the mode it was given.
    try {
        SaveFileAtomically(mPath, bytes, NewFileAccess::OwnerOnly);
    } catch (const AppError&) {
        return false;
    }
    return true;
}
