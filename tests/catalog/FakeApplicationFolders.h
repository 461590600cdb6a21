/*
 * Answers a catalog's questions about folders from a single map of path to bytes, with no disk
 * involved. Tests fill the map and the plain public fields, then pass the object on as an
 * ApplicationFolders. Listing, kind and read each work from the map at call time, so a file added
 * later shows up in the next call. The overrides are const, so what they record about their use
 * goes into mutable members.
 */
#pragma once

#include "platform/ApplicationFolders.h"

#include <QMap>
#include <QSet>
#include <algorithm>

// Application folders held in memory: files by absolute path; a folder exists when it holds a
// file. Counts listings, so a test can tell how often a scan ran.
class FakeApplicationFolders final : public ApplicationFolders {
public:
    QStringList folderList{"/home/applications", "/sys1/applications", "/sys2/applications"};  // user first
    QMap<QString, QByteArray> files;
    QStringList desktops;
    QString locale = "C";
    QSet<QString> executables;
    mutable int listings = 0;
    mutable QStringList readPaths;

    void add(const QString& path, const QByteArray& bytes) { files.insert(path, bytes); }

    QStringList folders() const override { return folderList; }

    QList<Entry> entries(const QString& folder) const override {
        ++listings;
        QList<Entry> result;
        // The closing slash keeps a sibling such as /sys1/applications2 from matching.
        const QString prefix = folder + '/';
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            if (!it.key().startsWith(prefix))
                continue;
            // For /sys1/applications, the key /sys1/applications/kde4/okular.desktop leaves
            // kde4/okular.desktop: the entry is kde4, marked as a folder.
            const QString rest = it.key().mid(prefix.size());
            const QString name = rest.section('/', 0, 0);
            const bool isFolder = rest.contains('/');
            // Dot names are left out of listings, yet kind() and read() still find them by path.
            if (name.startsWith('.'))
                continue;
            if (std::none_of(result.cbegin(), result.cend(), [&](const Entry& e) { return e.name == name; }))
                result.append(Entry{name, isFolder});
        }
        return result;  // QMap keeps names sorted
    }

    Kind kind(const QString& path) const override {
        if (files.contains(path))
            return Kind::File;
        const QString prefix = path + '/';
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            if (it.key().startsWith(prefix))
                return Kind::Folder;
        }
        return Kind::Missing;
    }

    std::optional<QByteArray> read(const QString& path, qsizetype maxBytes) const override {
        // Recorded before the lookup, so refused and missing paths count as reads too.
        readPaths << path;
        const auto it = files.constFind(path);
        // A file of exactly maxBytes is still returned.
        if (it == files.cend() || it->size() > maxBytes)
            return std::nullopt;
        return *it;
    }

    QStringList currentDesktops() const override { return desktops; }
    QString messagesLocale() const override { return locale; }
    bool isExecutableProgram(const QString& program) const override { return executables.contains(program); }
};

// A minimal application entry, with extra lines appended inside its group.
inline QByteArray appEntry(const QByteArray& name, const QByteArray& extra = {}) {
    QByteArray bytes = "[Desktop Entry]\nType=Application\nExec=app\n";
    // A null name leaves the key out; an empty one that is not null writes a bare Name= line.
    if (!name.isNull())
        bytes += "Name=" + name + "\n";
    return bytes + extra;
}
