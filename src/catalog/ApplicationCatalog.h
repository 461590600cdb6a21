#pragma once

#include "catalog/AppModel.h"
#include "desktopfile/FileNames.h"  // desktopFileId

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class ApplicationFolders;

// The installed applications a menu of this session lists, from the top level of each
// application folder: files named exactly "*.desktop", each id once, in catalog order. The ID's
// first file in folder order decides, even when it masks the ID (a user's Hidden=true or
// NoDisplay=true copy of a system entry): a masked ID is not listed. Folders that cannot be
// listed and files that are no application are passed over silently.
QList<AppModel> scanInstalledApplications(const ApplicationFolders& folders);

// The record for the desktop entry at a file URL: nothing when the URL is not a local
// "*.desktop" file that reads as an application entry (Type=Application, not Hidden).
// Its id is the desktop file ID: the path below the application folder that holds it with '/'
// as '-', or the bare file name for a file outside the application folders.
std::optional<AppModel> appModelForBundle(const QUrl& url, const ApplicationFolders& folders);

// One record per resolvable identifier, in the order given. Looks identifiers up in `scanned`
// first; when `scanned` is not given (std::nullopt) it scans once. A given list, even an empty
// one, is never rescanned. Identifiers that no installed application has become placeholders.
QList<AppModel> resolveGuardedApps(const QStringList& bundleIDs,
                                   const std::optional<QList<AppModel>>& scanned,
                                   const ApplicationFolders& folders);

// Catalog order: by name, case-insensitive with the current locale's collation, stable.
void sortIntoCatalogOrder(QList<AppModel>& apps);
// Where `app` goes in a list already in catalog order: after every record whose name does not
// compare greater, as appending and sorting again would place it.
qsizetype catalogInsertionIndex(const QList<AppModel>& sorted, const AppModel& app);

// The record shown for an identifier that no installed application has.
AppModel placeholderAppModel(const QString& id);

// The path of the installed application entry with this desktop file ID: "<id>.desktop" in the
// earliest application folder that has it, where each '-' of the id may also be a subfolder
// ("foo-bar" may be "foo/bar.desktop"). The first file found decides: nothing when it is no
// application entry (Hidden=true masks the ID), nor for ids that could leave the folders.
std::optional<QString> findApplicationEntry(const QString& id, const ApplicationFolders& folders);
