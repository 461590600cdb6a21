// Writes the program's icon as PNG files for the hicolor theme, drawn by the same code the
// program uses: render_icons <output folder> -> <folder>/<N>x<N>/apps/com.orrinvale.Velmora.png
#include "theme/ViewfinderIcon.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_icons <output folder>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (int size : ViewfinderIcon::applicationSizes) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        if (!QDir().mkpath(dir) || !ViewfinderIcon::applicationImage(size).save(dir + "/com.orrinvale.Velmora.png")) {
            std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
