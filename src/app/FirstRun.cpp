#include "app/FirstRun.h"

#include "app/AppError.h"
#include "app/AtomicSave.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

namespace {

// The settings file with one saved connection, the sample database captioned
// "Sample" in the Connect dialog's default colours (window background and
// window text), as the Connect dialog writes it.
QByteArray sampleSettings(const QString& database) {
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("Dorvex"));
    w.writeStartElement(QStringLiteral("Connections"));
    w.writeEmptyElement(QStringLiteral("Connection"));
    w.writeAttribute(QStringLiteral("connectionString"),
                     QStringLiteral("Provider=SQLite;Data Source=") + database);
    w.writeAttribute(QStringLiteral("caption"), QStringLiteral("Sample"));
    w.writeAttribute(QStringLiteral("backColor"), QStringLiteral("80000005"));
    w.writeAttribute(QStringLiteral("foreColor"), QStringLiteral("80000008"));
    w.writeEndDocument();
    return bytes;
}

}  // namespace

bool PrepareFirstRun(const AppPaths& paths) {
    if (paths.isPortable())
        return false;
    if (QFileInfo::exists(paths.settingsFile()) || QFileInfo::exists(paths.legacySettingsFile()))
        return false;
    const QString source =
        AppPaths::installedDataFolder(paths.programFolder()) + QStringLiteral("/DorvexSample.db");
    const QString target = paths.sampleDatabase();
    // A ';' would end the connection string's Data Source early.
    if (!QFileInfo::exists(source) || target.contains(QLatin1Char(';')))
        return false;
    if (!QFileInfo::exists(target)) {
        if (!QFile::copy(source, target))
            return false;
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    // Whole or not at all: a file cut short would leave the Connect dialog
    // nothing it can read or save.
    try {
        SaveFileAtomically(paths.settingsFile(), sampleSettings(target), NewFileAccess::OwnerOnly);
    } catch (const AppError&) {
        return false;
    }
    return true;
}
