#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QTimer>

class ApplicationFolders;

// Tells when the installed applications may have changed: an entry added, removed or edited in
// an application folder or one of the subfolders the scan reads, or an application folder that
// did not exist at start appearing (a first ~/.local/share/applications). Changes come in bursts
// (a package installs many entries), so they are gathered into one signal.
class ApplicationFoldersWatcher final : public QObject {
    Q_OBJECT
public:
    static constexpr int settleMs = 500;

    // The folders must outlive the watcher.
    explicit ApplicationFoldersWatcher(const ApplicationFolders& folders, QObject* parent = nullptr);

    // The folders watched now: application folders and their subfolders, and for each missing
    // application folder its nearest existing ancestor.
    QStringList watchedPaths() const { return watcher_.directories(); }

signals:
    void changed();

private:
    void onDirectoryChanged(const QString& path);
    // Watches what exists now; returns the application folders and subfolders among it.
    QSet<QString> rearm();
    void addTree(const QString& folder, int depth, QSet<QString>& into) const;

    const ApplicationFolders& folders_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
    QSet<QString> entryFolders_;  // watched folders that hold entries
};
