#include "app/ui/FixedFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

// Asks the font database only: no font is loaded to find out.
bool installedFixed(const QString& family) {
    return QFontDatabase::hasFamily(family) && QFontDatabase::isFixedPitch(family);
}

}  // namespace

QFont ProgramFixedFont(qreal pointSize) {
    static const QFont chosen = [] {
        const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        const QStringList families = {
            QStringLiteral("Courier New"),      system.family(),
            QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
            QStringLiteral("Nimbus Mono PS"),   QStringLiteral("FreeMono")};
        for (const QString& family : families) {
            if (installedFixed(family)) {
                QFont font(family);
                font.setStyleHint(QFont::TypeWriter);
                return font;
            }
        }
        for (const QString& family : QFontDatabase::families())
            if (QFontDatabase::isFixedPitch(family))
                return QFont(family);
        return system;
    }();
    QFont font = chosen;
    font.setPointSizeF(pointSize);
    return font;
}
