#include "guard/WindowGuardService.h"
#include "platform/linux/DesktopWorkspace.h"

WindowGuardService& WindowGuardService::shared() {
    static WindowGuardService* guard = new WindowGuardService(desktopWorkspace());  // never released
    return *guard;
}
