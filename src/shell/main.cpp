#include "files/EarlyApplicationScan.h"
#include "session/DisplayLoss.h"
#include "session/SessionBus.h"
#include "session/SessionBusProbe.h"
#include "session/SingleInstance.h"
#include "shell/CommandLine.h"
#include "shell/VelmoraApp.h"
#include "support/Translations.h"
#include "theme/DarkAppearance.h"
#include "theme/ViewfinderIcon.h"

#include <QApplication>
#include <QFontDatabase>
#include <QThreadPool>
#include <cstdio>

int main(int argc, char** argv) {
    // Read before the application object exists: it would take Qt's own options (-display,
    // -platform, ...) out of the line and act on them, and a display it cannot open aborts.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = parseCommandLine(arguments);
    if (!line.error.isEmpty()) {
        std::fprintf(stderr, "velmora: %s\n%s", qPrintable(line.error), qPrintable(commandLineUsage()));
        return 2;
    }

    // Before anything can touch the bus: a bus that never answers must not hold the guard off
    // (nor keep a second launch from finding the first), and without a bus nothing may start one.
    // The application folders are read while the toolkit starts; the guard needs them first.
    EarlyApplicationScan firstScan;
    SessionBus::guardAgainstUnusableBus();
    QApplication app(argc, argv);
    // The list of installed fonts is read on a thread of its own while the bus name is claimed and
    // the parts are built; the window's first text waits only for what is left of it. Waited
    // for before the application object goes.
    QThreadPool fontList;
    fontList.start([] { QFontDatabase::families(); });
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QGuiApplication::setDesktopFileName(applicationID);
    installTranslations(app);
    exitWhenDisplayLost();

    // One instance per session, decided before the service starts: two would guard one record.
    SingleInstance::Outcome outcome = SingleInstance::Outcome::First;
    QString message;
    std::unique_ptr<SingleInstance> instance = SingleInstance::claim({line.action}, outcome, message);
    if (outcome == SingleInstance::Outcome::HandedOver)
        return 0;
    if (outcome == SingleInstance::Outcome::AlreadyRunning || outcome == SingleInstance::Outcome::NameTaken) {
        std::fprintf(stderr, "velmora: %s\n", qPrintable(message));
        return 1;
    }

    DarkAppearance::apply();
    QApplication::setWindowIcon(ViewfinderIcon::windowIcon());

    // Builds every part and starts the service, before any window; the root keeps the claim.
    VelmoraApp velmora(std::move(instance), [&firstScan] { return firstScan.take(); });
    velmora.launch(line.action);

    return app.exec();
}
