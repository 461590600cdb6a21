#include "session/DisplayLoss.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstdio>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

QtMessageHandler previousHandler = nullptr;
xcb_connection_t* displayConnection = nullptr;

// The toolkit reports a broken connection with a warning and then calls exit() from inside its
// event processing; this runs first. Nothing is left to save (every change was saved when it
// was made) and nothing can be torn down on a server that is gone, so the process ends here.
void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (displayConnection && xcb_connection_has_error(displayConnection)) {
        std::fprintf(stderr, "velmora: lost the connection to the X server %s; exiting\n",
                     qgetenv("DISPLAY").constData());
        std::fflush(stderr);
        std::_Exit(DisplayLostExitStatus);
    }
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

void exitWhenDisplayLost() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || displayConnection)
        return;
    displayConnection = x11->connection();
    previousHandler = qInstallMessageHandler(onMessage);
}
