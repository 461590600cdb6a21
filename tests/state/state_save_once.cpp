// Saves one record (the Guard on) through the store as the program builds it, then prints how
// many sockets the process opened while saving: a connection to a session bus is one.
#include "files/DirectoryDefaultsSuite.h"
#include "session/DBusChangeNotifier.h"
#include "state/AppGroupStore.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

int openSockets() {
    int n = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        n += QFileInfo(fds.filePath(fd)).symLinkTarget().contains(QLatin1String("socket:"));
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int before = openSockets();
    AppGroupStore store(
        DirectoryDefaultsSuite::open(DirectoryDefaultsSuite::userSuiteDirectory(AppGroupStore::suiteName)),
        std::make_unique<DBusChangeNotifier>());
    SharedState record;
    record.guardEnabled = true;
    store.save(record);
    const int sockets = openSockets() - before;
    std::printf("%d\n", sockets);
    std::fflush(stdout);
    // The signal is queued, not yet written: a round trip on the same connection sends it before
    // this process ends (a busy machine could otherwise end the process first).
    if (sockets > 0)
        QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
    return 0;
}
