// Writes the program's drawn icon as PNG files for the desktop's icon theme:
//   dorvex_render_icon <output folder> <size>...
// gives <output folder>/<size>x<size>/org.dorvex.Dorvex.png for each size.
#include "app/ui/PaintedIcons.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv) {
    // Drawn without a display: the icon needs only a painter.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output folder> <size>...\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QIcon icon = PaintedIcon(Picture::Program);
    for (int i = 2; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        if (size <= 0)
            return 2;
        const QString folder = out + QStringLiteral("/%1x%1").arg(size);
        QDir().mkpath(folder);
        if (!icon.pixmap(QSize(size, size))
                 .save(folder + QStringLiteral("/org.dorvex.Dorvex.png"), "PNG"))
            return 1;
    }
    return 0;
}
