#include "app/HelpText.h"

#include "app/AppError.h"

#include <QFile>

// The resources live in a static library: referencing their initialiser keeps
// the linker from dropping them. Q_INIT_RESOURCE must stay outside a namespace.
static void initHelpTextResources() {
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(HelpText);
        done = true;
    }
}

QString LoadHelpText(int number) {
    initHelpTextResources();
    QFile file(QStringLiteral(":/helptext/%1").arg(number));
    if (!file.open(QIODevice::ReadOnly))
        RaiseAppError(QStringLiteral("Resource with identifier '%1' not found").arg(number));
    QString text = QString::fromUtf8(file.readAll());
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}
