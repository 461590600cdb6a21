#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include "platform/ApplicationFolders.h"

class QSocketNotifier;

// Tells when the installed applications may have changed: an entry added, removed, renamed into
// place or written (also in place, after it was created: a slow copy, an editor's save) in an
// application folder or one of the subfolders the scan reads, or an application folder that did
// not exist at start appearing (a first ~/.local/share/applications). Changes come in bursts (a
// package installs many entries), so they are gathered into one signal.
class ApplicationFoldersWatcher final : public QObject {
    Q_OBJECT
public:
    static constexpr int settleMs = 500;

    // The folders must outlive the watcher.
    explicit ApplicationFoldersWatcher(const ApplicationFolders& folders, QObject* parent = nullptr);
    ~ApplicationFoldersWatcher() override;

    // The folders watched now: application folders and their subfolders, and for each missing
    // application folder its nearest existing ancestor.
    QStringList watchedPaths() const { return watchOfPath_.keys(); }

signals:
    void changed();

private:
    void readEvents();
    // One event of the folder at path; name is the file or folder it concerns, if any.
    void onEvent(const QString& path, quint32 mask, const QString& name);
    void rearmAndSettle(bool entryChanged);
    // Watches what exists now; returns the application folders and subfolders among it.
    QSet<QString> rearm();
    void addTree(const QString& folder, int depth, QSet<QString>& into,
                 QSet<ApplicationFolders::FolderIdentity>& visited) const;
    void unwatch(const QString& path);

    const ApplicationFolders& folders_;
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QHash<QString, int> watchOfPath_;
    QMultiHash<int, QString> pathsOfWatch_;  // two paths reaching one folder share its watch
    QTimer settle_;
    QSet<QString> entryFolders_;  // watched folders that hold entries
    bool warnedLimit_ = false;
};
