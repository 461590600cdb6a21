// velmora-tip-page: the one-time tip sheet in a process of its own, so that the web engine and
// all of its processes start when the user opens the tip and end when the sheet closes, leaving
// nothing behind in the program.
//
//   velmora-tip-page --service URL --challenge-host HOST --page-name NAME [--transient-for WINID]
//
// Addresses for the default browser are not opened here: each goes to the program as a line
// "open <address>" on standard output. The sheet closes on "Done", when its window is closed, or
// when the program closes standard input.

#include "support/SupportConfig.h"
#include "support/Translations.h"
#include "support/web/VelmoraOneTimeTipSheet.h"
#include "theme/Theme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPalette>
#include <QSocketNotifier>
#include <QGuiApplication>
#include <xcb/xcb.h>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    // Velmora's own identity, so that docks and task bars group the sheet with Velmora's window.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.orrinvale.Velmora"));
    installTranslations(app);

    // The program's dark appearance, which the sheet inherits from its window.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QPalette dark;
    dark.setColor(QPalette::Window, Theme::background());
    dark.setColor(QPalette::WindowText, Theme::textPrimary());
    dark.setColor(QPalette::Base, Theme::surface());
    dark.setColor(QPalette::Text, Theme::textPrimary());
    dark.setColor(QPalette::Button, Theme::surface());
    dark.setColor(QPalette::ButtonText, Theme::textPrimary());
    dark.setColor(QPalette::PlaceholderText, Theme::withOpacity(Theme::textPrimary(), 0.55));
    dark.setColor(QPalette::Highlight, Theme::accent());
    dark.setColor(QPalette::HighlightedText, Theme::textPrimary());
    dark.setColor(QPalette::ToolTipBase, Theme::surface());
    dark.setColor(QPalette::ToolTipText, Theme::textPrimary());
    QApplication::setPalette(dark);

    QCommandLineParser parser;
    const QCommandLineOption service(QStringLiteral("service"), QString(), QStringLiteral("url"));
    const QCommandLineOption challenge(QStringLiteral("challenge-host"), QString(), QStringLiteral("host"));
    const QCommandLineOption pageName(QStringLiteral("page-name"), QString(), QStringLiteral("name"));
    const QCommandLineOption transientFor(QStringLiteral("transient-for"), QString(), QStringLiteral("window"));
    parser.addOptions({service, challenge, pageName, transientFor});
    parser.process(app);

    SupportConfig config = SupportConfig::standard();
    if (parser.isSet(service))
        config.tipService = QUrl(parser.value(service), QUrl::StrictMode);
    if (parser.isSet(challenge))
        config.challengeHost = parser.value(challenge);
    if (parser.isSet(pageName))
        config.tipPageName = parser.value(pageName);
    if (!config.tipService.isValid() || config.tipService.host().isEmpty())
        return 2;

    VelmoraOneTimeTipSheet sheet(config, [](const QUrl& url) {
        const QByteArray line = "open " + url.toEncoded() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fflush(stdout);
    });
    sheet.setWindowTitle(QStringLiteral("One-time tip"));
    sheet.setWindowFlag(Qt::Dialog);
    sheet.dismiss = [&app] { app.quit(); };

    // The program closed our input: it no longer shows the sheet.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });

    sheet.resize(sheet.sizeHint());
    sheet.show();
    // Over the program's window, as a sheet is. Written once the window is shown: a top-level
    // widget's show names no foreign window as its parent.
    if (parser.isSet(transientFor)) {
        bool ok = false;
        const xcb_window_t parent = parser.value(transientFor).toUInt(&ok);
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (ok && x11 && x11->connection()) {
            const xcb_window_t self = xcb_window_t(sheet.winId());
            xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, self, XCB_ATOM_WM_TRANSIENT_FOR,
                                XCB_ATOM_WINDOW, 32, 1, &parent);
            xcb_flush(x11->connection());
        }
    }
    sheet.raise();
    sheet.activateWindow();
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    return app.exec();
}
