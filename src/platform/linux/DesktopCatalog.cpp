// The catalog's convenience forms, bound to this desktop's application folders.
#include "catalog/ApplicationCatalog.h"
#include "platform/linux/LinuxApplicationFolders.h"

namespace {
// Built on the first call and shared by the functions below; the language makes that first
// construction safe even when threads race for it.
const LinuxApplicationFolders& desktopFolders()
{
    static const LinuxApplicationFolders folders;
    return folders;
}
} // namespace

QList<AppModel> scanInstalledApplications()
{
    // The added argument selects the overload that takes the folders; without it this function
    // would call itself forever.
    return scanInstalledApplications(desktopFolders());
}

std::optional<AppModel> appModelForBundle(const QUrl& url)
{
    return appModelForBundle(url, desktopFolders());
}

QList<AppModel> resolveGuardedApps(const QStringList& bundleIDs,
                                   const std::optional<QList<AppModel>>& scanned)
{
    return resolveGuardedApps(bundleIDs, scanned, desktopFolders());
}

QList<DesktopAppInfo> installedApplicationInfos()
{
    return installedApplicationInfos(desktopFolders());
}
