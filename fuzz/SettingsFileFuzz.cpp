// Loads generated settings files, writes them back and checks that the file
// written holds no password.
#include "connections/SettingsFile.h"
#include "db/ConnectionParams.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Dorvex.ini.xml"));
    const QString legacy = dir.filePath(QStringLiteral("Dorvex.ini"));
    {
        // The block ends the QFile, which flushes and closes it before load opens the same path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    SettingsFile settings;
    settings.load(path, legacy);
    if (settings.canSave() && settings.save(settings.connections())) {
        // A second object reads the file back, so the check sees what was written and not what
        // settings holds in memory.
        SettingsFile again;
        again.load(path, legacy);
        for (const SavedConnection& c : again.connections()) {
            for (const auto& piece : db::ConnectionParams::split(c.connectionString)) {
                // The key alone is enough to fail, even with an empty or masked value.
                if (db::ConnectionParams::isSecretKey(piece.key))
                    std::abort();
            }
        }
    }
    return 0;
}
