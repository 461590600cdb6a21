/*
 * Turns bursts of directory events into one delayed call of changed. Each event makes rearm work
 * out afresh which folders to watch, and its result is compared with entryFolders_ from the pass
 * before. folders_ is asked again on every pass, so it must outlive this object.
 */
#include "platform/linux/ApplicationFoldersWatcher.h"

#include "desktopfile/InstalledApplications.h"
#include "platform/ApplicationFolders.h"

#include <QDir>

ApplicationFoldersWatcher::ApplicationFoldersWatcher(const ApplicationFolders& folders, QObject* parent)
    : QObject(parent), folders_(folders) {
    // Starting a running timer restarts it: changed comes settleMs after the last event.
    settle_.setSingleShot(true);
    settle_.setInterval(settleMs);
    connect(&settle_, &QTimer::timeout, this, &ApplicationFoldersWatcher::changed);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &ApplicationFoldersWatcher::onDirectoryChanged);
    entryFolders_ = rearm();
}

void ApplicationFoldersWatcher::onDirectoryChanged(const QString& path) {
    // A change in a mere ancestor matters only once it brings an application folder into being.
    const bool inEntryFolder = entryFolders_.contains(path);
    // Runs for ancestor events too, or a newly created folder would stay unwatched.
    const QSet<QString> now = rearm();
    const bool foldersChanged = now != entryFolders_;
    entryFolders_ = now;
    if (inEntryFolder || foldersChanged)
        settle_.start();
}

void ApplicationFoldersWatcher::addTree(const QString& folder, int depth, QSet<QString>& into) const {
    into.insert(folder);
    // A folder at the limit is watched but not listed, which also bounds the recursion.
    if (depth >= applicationSubfolderDepth)
        return;
    for (const ApplicationFolders::Entry& e : folders_.entries(folder))
        if (e.isFolder)
            addTree(folder + u'/' + e.name, depth + 1, into);
}

QSet<QString> ApplicationFoldersWatcher::rearm() {
    QSet<QString> entryFolders;
    QSet<QString> wanted;
    for (const QString& folder : folders_.folders()) {
        if (folders_.kind(folder) == ApplicationFolders::Kind::Folder) {
            addTree(folder, 0, entryFolders);
            continue;
        }
        // With only /a present, /a/b/c is watched through /a; once b appears, the next pass moves
        // the watch to /a/b.
        QString ancestor = folder;
        do
            ancestor = QDir::cleanPath(ancestor + QStringLiteral("/.."));
        while (ancestor != u"/" && folders_.kind(ancestor) != ApplicationFolders::Kind::Folder);
        wanted.insert(ancestor);
    }
    wanted.unite(entryFolders);

    // Only differences are applied, so kept paths stay watched without a gap. Qt drops a deleted
    // folder itself, so a recreated one counts as fresh.
    const QStringList current = watcher_.directories();
    QStringList stale;
    for (const QString& path : current)
        if (!wanted.contains(path))
            stale << path;
    if (!stale.isEmpty())
        watcher_.removePaths(stale);
    QStringList fresh;
    for (const QString& path : std::as_const(wanted))
        if (!current.contains(path))
            fresh << path;
    if (!fresh.isEmpty())
        watcher_.addPaths(fresh);  // folders gone meanwhile are skipped
    return entryFolders;
}
