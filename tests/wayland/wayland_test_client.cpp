// A plain Wayland client for the window-guard tests: windows under a chosen app id.
//
//   --app-id ID     the app id (Qt's desktop file name) of every window
//   --windows N     windows to open at start (default 1)
//   --colour RRGGBB every window is this one colour (for counting it in a recording)
//
// stdin: "open" opens one more window, "quit" exits. stdout: "ready" once the first windows
// are exposed, "opened" likewise per "open".
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QSocketNotifier>
#include <functional>
#include <QTextStream>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

QColor colour = Qt::darkCyan;

class Window : public QRasterWindow {
public:
    std::function<void()> onExposed;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(QRect(QPoint(0, 0), size()), colour);
        if (onExposed)
            std::exchange(onExposed, nullptr)();
    }
};

std::vector<std::unique_ptr<Window>> windows;

void openWindow(const char* answer) {
    auto w = std::make_unique<Window>();
    w->resize(200, 150);
    if (answer)
        w->onExposed = [answer] {
            std::printf("%s\n", answer);
            std::fflush(stdout);
        };
    w->show();
    windows.push_back(std::move(w));
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    int count = 1;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--app-id"))
            QGuiApplication::setDesktopFileName(args[++i]);
        else if (args[i] == QLatin1String("--windows"))
            count = args[++i].toInt();
        else if (args[i] == QLatin1String("--colour"))
            colour = QColor(QLatin1Char('#') + args[++i]);
    }
    for (int i = 0; i < count; ++i)
        openWindow(i + 1 == count ? "ready" : nullptr);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[256];
        const ssize_t n = read(STDIN_FILENO, line, sizeof line - 1);
        if (n <= 0) {
            app.quit();
            return;
        }
        line[n] = 0;
        if (qstrncmp(line, "open", 4) == 0)
            openWindow("opened");
        else if (qstrncmp(line, "quit", 4) == 0)
            app.quit();
    });
    const int status = app.exec();
    // Before the application: a window's buffers go through its Wayland connection.
    windows.clear();
    return status;
}
