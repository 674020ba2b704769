#include "app/ui/FixedFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

QFont ProgramFixedFont(qreal pointSize) {
    static const QFont chosen = [] {
        QFont wanted(QStringLiteral("Courier New"));
        wanted.setStyleHint(QFont::TypeWriter);
        if (QFontInfo(wanted).fixedPitch())
            return wanted;
        QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        if (QFontInfo(system).fixedPitch())
            return system;
        const QStringList families = {QStringLiteral("DejaVu Sans Mono"),
                                      QStringLiteral("Liberation Mono"),
                                      QStringLiteral("Nimbus Mono PS"), QStringLiteral("FreeMono")};
        for (const QString& family : families) {
            QFont candidate(family);
            candidate.setStyleHint(QFont::TypeWriter);
            if (QFontInfo(candidate).fixedPitch())
                return candidate;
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
