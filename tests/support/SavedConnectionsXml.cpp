/*
 * Joins the settings file text by hand, one Connection element per entry, escaping the free text
 * so that a quote, ampersand or angle bracket in it cannot break the XML.
 */
#include "SavedConnectionsXml.h"

#include "connections/SettingsFile.h"

QByteArray savedConnectionsXml(const QList<SavedConnection>& entries) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Dorvex>\n <Connections>\n";
    for (const SavedConnection& c : entries) {
        xml += "  <Connection connectionString=\"" + c.connectionString.toHtmlEscaped().toUtf8() +
               "\" caption=\"" + c.caption.toHtmlEscaped().toUtf8() + "\" backColor=\"" +
               SettingsFile::colorToText(c.backColor).toUtf8() + "\" foreColor=\"" +
               SettingsFile::colorToText(c.foreColor).toUtf8() + "\"";
        // An entry without a group gets no group attribute at all, not an empty one.
        if (!c.group.isEmpty())
            xml += " group=\"" + c.group.toHtmlEscaped().toUtf8() + "\"";
        xml += "/>\n";
    }
    xml += " </Connections>\n</Dorvex>\n";
    return xml;
}
