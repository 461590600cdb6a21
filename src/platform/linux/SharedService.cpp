#include "guard/VelmoraService.h"

#include "guard/WindowGuardService.h"
#include "platform/linux/QtMainThreadScheduler.h"
#include "platform/linux/XdgAutostartLoginItem.h"
#include "state/AppGroupStore.h"

#include <QCoreApplication>

VelmoraService& VelmoraService::shared() {
    // Made on first use, after the application object; never released, like the store and guard.
    static VelmoraService* service = [] {
        auto* loginItem = new XdgAutostartLoginItem(QCoreApplication::applicationFilePath(),
                                                    XdgAutostartLoginItem::defaultAutostartDir());
        auto* scheduler = new QtMainThreadScheduler;
        return new VelmoraService(AppGroupStore::shared(), WindowGuardService::shared(), *loginItem, *scheduler);
    }();
    return *service;
}
