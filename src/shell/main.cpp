#include "shell/MainWindow.h"
#include "shell/VelmoraApp.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("velmora"));

    // Builds every part and starts the service, before any window.
    VelmoraApp velmora;

    MainWindow window;
    window.show();
    return app.exec();
}
