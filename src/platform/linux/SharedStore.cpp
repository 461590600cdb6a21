/*
 * Builds the process-wide store on the first call, joining a directory-backed suite to a D-Bus
 * change notifier.
 */
#include "platform/linux/DBusChangeNotifier.h"
#include "platform/linux/DirectoryDefaultsSuite.h"
#include "state/AppGroupStore.h"

#include <QStandardPaths>

AppGroupStore& AppGroupStore::shared() {
    // $XDG_CONFIG_HOME/<suite>, or ~/.config/<suite>; never released.
    static AppGroupStore* store = [] {
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        // An empty config location gives a null suite, since joining it would name a folder at the
        // filesystem root.
        auto suite = config.isEmpty() ? nullptr : DirectoryDefaultsSuite::open(config + QLatin1Char('/') + suiteName);
        return new AppGroupStore(std::move(suite), std::make_unique<DBusChangeNotifier>());
    }();
    return *store;
}
