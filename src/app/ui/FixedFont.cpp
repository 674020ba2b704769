#include "app/ui/FixedFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

// Asks the font database only: no font is loaded to find out. The family
// must be installed under exactly that name; hasFamily would also resolve
// aliases through the platform's substitution rules, which costs more than the
// whole lookup (and is done again once the font is used).
bool installedFixed(const QStringList& installed, const QString& family) {
    return installed.contains(family) && QFontDatabase::isFixedPitch(family);
}

}  // namespace

QFont ProgramFixedFont(qreal pointSize) {
    static const QFont chosen = [] {
        const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        const QStringList families = {
            QStringLiteral("Courier New"),      system.family(),
            QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
            QStringLiteral("Nimbus Mono PS"),   QStringLiteral("FreeMono")};
        const QStringList installed = QFontDatabase::families();
        for (const QString& family : families) {
            if (installedFixed(installed, family)) {
                QFont font(family);
                font.setStyleHint(QFont::TypeWriter);
                return font;
            }
        }
        for (const QString& family : installed)
            if (QFontDatabase::isFixedPitch(family))
                return QFont(family);
        return system;
    }();
    QFont font = chosen;
    font.setPointSizeF(pointSize);
    return font;
}
