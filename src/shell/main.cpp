#include "platform/linux/SessionBusProbe.h"
#include "shell/MainWindow.h"
#include "shell/VelmoraApp.h"
#include "views/ContentView.h"
#include "views/SettingsWiring.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Before anything can touch the bus: a bus that never answers must not hold the guard off,
    // and without a bus nothing may start one.
    SessionBus::guardAgainstUnusableBus();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("velmora"));

    // Builds every part and starts the service, before any window.
    VelmoraApp velmora;

    MainWindow window;
    auto* content = new ContentView(velmora.service(), velmora.applicationFolders());
    wireSettings(*content, velmora.service());
    window.setContent(content);
    window.show();
    return app.exec();
}
