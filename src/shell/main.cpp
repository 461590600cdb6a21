#include "guard/VelmoraService.h"
#include "platform/linux/LinuxApplicationFolders.h"
#include "shell/MainWindow.h"
#include "views/ContentView.h"
#include "views/SettingsWiring.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("velmora"));

    // Before any window: a Guard stored on is applied at once.
    VelmoraService::shared().start();

    const LinuxApplicationFolders folders;
    MainWindow window;
    auto* content = new ContentView(VelmoraService::shared(), folders);
    wireSettings(*content, VelmoraService::shared());
    window.setContent(content);
    window.show();
    return app.exec();
}
