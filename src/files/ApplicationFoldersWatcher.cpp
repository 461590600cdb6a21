#include "files/ApplicationFoldersWatcher.h"

#include "desktopfile/FileNames.h"
#include "desktopfile/InstalledApplications.h"
#include "platform/ApplicationFolders.h"
#include "platform/LogCategories.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// A folder's own entries appearing, going, renamed in or out, finished being written, or
// changing mode (an entry becoming readable); and the folder itself going away.
constexpr quint32 watchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB
                              | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

ApplicationFoldersWatcher::ApplicationFoldersWatcher(const ApplicationFolders& folders, QObject* parent)
    : QObject(parent), folders_(folders) {
    settle_.setSingleShot(true);
    settle_.setInterval(settleMs);
    connect(&settle_, &QTimer::timeout, this, &ApplicationFoldersWatcher::changed);
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        qCWarning(lcCatalog) << "cannot watch the application folders (inotify:" << ::strerror(errno)
                             << "): applications installed while Velmora runs are seen at its next start";
        return;
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ApplicationFoldersWatcher::readEvents);
    entryFolders_ = rearm();
}

ApplicationFoldersWatcher::~ApplicationFoldersWatcher() {
    if (fd_ >= 0)
        ::close(fd_);  // removes every watch
}

void ApplicationFoldersWatcher::readEvents() {
    alignas(inotify_event) char buffer[16 * 1024];
    bool rescanAll = false;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN)
                qCWarning(lcCatalog) << "reading the application folders' changes failed:" << ::strerror(errno);
            break;
        }
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (at > n)
                break;
            if (event->mask & IN_Q_OVERFLOW) {
                // Changes were lost: any entry may have changed.
                rescanAll = true;
                continue;
            }
            const QString name = event->len ? QFile::decodeName(event->name) : QString();
            for (const QString& path : pathsOfWatch_.values(event->wd))
                onEvent(path, event->mask, name);
            if (event->mask & IN_IGNORED) {
                // The kernel dropped the watch (the folder went away): forget it.
                for (const QString& path : pathsOfWatch_.values(event->wd))
                    watchOfPath_.remove(path);
                pathsOfWatch_.remove(event->wd);
            }
        }
    }
    if (rescanAll) {
        qCWarning(lcCatalog) << "too many changes in the application folders at once: reading them all again";
        rearmAndSettle(true);
    }
}

void ApplicationFoldersWatcher::onEvent(const QString& path, quint32 mask, const QString& name) {
    const bool inEntryFolder = entryFolders_.contains(path);
    // What is watched changes with folders (or links to them) coming, going or moving, and with a
    // watched folder itself going. In a mere ancestor nothing else matters: it counts only once it
    // brings an application folder into being.
    const QString child = name.isEmpty() ? QString() : path + u'/' + name;
    const bool foldersMoved = (mask & (IN_ISDIR | IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))
                              || ((mask & (IN_CREATE | IN_MOVED_TO)) && !child.isEmpty()
                                  && folders_.kind(child) == ApplicationFolders::Kind::Folder)
                              || ((mask & (IN_DELETE | IN_MOVED_FROM)) && watchOfPath_.contains(child));
    // Only entries matter among the files (not a menu cache written beside them); an entry counts
    // once it is complete: written and closed, or renamed into place.
    const bool entryChanged = inEntryFolder && ((mask & IN_ISDIR) || isDesktopFileName(name));
    if (foldersMoved)
        rearmAndSettle(entryChanged);
    else if (entryChanged)
        settle_.start();
}

void ApplicationFoldersWatcher::rearmAndSettle(bool entryChanged) {
    const QSet<QString> now = rearm();
    const bool foldersChanged = now != entryFolders_;
    entryFolders_ = now;
    if (entryChanged || foldersChanged)
        settle_.start();
}

void ApplicationFoldersWatcher::addTree(const QString& folder, int depth, QSet<QString>& into,
                                        QSet<ApplicationFolders::FolderIdentity>& visited) const {
    // Each real folder once, as the scan reads them: links that loop cannot multiply the walk.
    if (const auto identity = folders_.folderIdentity(folder)) {
        if (visited.contains(*identity))
            return;
        visited.insert(*identity);
    }
    into.insert(folder);
    if (depth >= applicationSubfolderDepth)
        return;
    for (const ApplicationFolders::Entry& e : folders_.entries(folder))
        if (e.isFolder)
            addTree(folder + u'/' + e.name, depth + 1, into, visited);
}

void ApplicationFoldersWatcher::unwatch(const QString& path) {
    const int wd = watchOfPath_.take(path);
    pathsOfWatch_.remove(wd, path);
    if (!pathsOfWatch_.contains(wd))
        ::inotify_rm_watch(fd_, wd);
}

QSet<QString> ApplicationFoldersWatcher::rearm() {
    QSet<QString> entryFolders;
    QSet<QString> wanted;
    QSet<ApplicationFolders::FolderIdentity> visited;
    for (const QString& folder : folders_.folders()) {
        if (folders_.kind(folder) == ApplicationFolders::Kind::Folder) {
            addTree(folder, 0, entryFolders, visited);
            continue;
        }
        QString ancestor = folder;
        do
            ancestor = QDir::cleanPath(ancestor + QStringLiteral("/.."));
        while (ancestor != u"/" && folders_.kind(ancestor) != ApplicationFolders::Kind::Folder);
        wanted.insert(ancestor);
    }
    wanted.unite(entryFolders);

    for (const QString& path : watchOfPath_.keys())
        if (!wanted.contains(path))
            unwatch(path);
    for (const QString& path : std::as_const(wanted)) {
        if (watchOfPath_.contains(path))
            continue;
        const int wd = ::inotify_add_watch(fd_, QFile::encodeName(path).constData(), watchMask);
        if (wd < 0) {
            // Gone meanwhile, or no longer a folder: the next change of its parent looks again.
            if (errno == ENOSPC && !warnedLimit_) {
                warnedLimit_ = true;
                qCWarning(lcCatalog) << "the system's limit of inotify watches is reached: changes in" << path
                                     << "and other application folders go unseen until Velmora starts again";
            } else if (errno != ENOENT && errno != ENOTDIR && errno != ENOSPC) {
                qCWarning(lcCatalog) << "cannot watch" << path << "for new applications:" << ::strerror(errno);
            }
            continue;
        }
        watchOfPath_.insert(path, wd);
        pathsOfWatch_.insert(wd, path);
    }
    return entryFolders;
}
