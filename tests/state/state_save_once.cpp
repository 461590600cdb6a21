// Saves one record (the Guard on) through the store as the program builds it, then prints how
// many sockets the process opened while saving: a connection to a session bus is one.
#include "platform/linux/DBusChangeNotifier.h"
#include "platform/linux/DirectoryDefaultsSuite.h"
#include "state/AppGroupStore.h"

#include <QCoreApplication>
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int before = openSockets();
    AppGroupStore store(DirectoryDefaultsSuite::open(DirectoryDefaultsSuite::userSuiteDirectory(AppGroupStore::suiteName)),
                        std::make_unique<DBusChangeNotifier>());
    SharedState record;
    record.guardEnabled = true;
    store.save(record);
    std::printf("%d\n", openSockets() - before);
    return 0;
}
