#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <QHashFunctions>
#include <optional>

// What the application catalog needs of this desktop: the folders that hold desktop entries,
// their contents, and the session facts that decide which entries a menu shows.
class ApplicationFolders {
public:
    struct Entry {
        QString name;
        bool isFolder = false;
    };
    enum class Kind { Missing, File, Folder };
    // A folder itself, whatever path leads to it (device and inode): a scan that follows links
    // visits each real folder once, so links that loop (`ln -s . loop`) cannot multiply it.
    struct FolderIdentity {
        quint64 device = 0;
        quint64 inode = 0;
        friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
    };

    virtual ~ApplicationFolders() = default;

    // Absolute folder paths in lookup order; an identifier found in an earlier folder wins.
    virtual QStringList folders() const = 0;
    // The folder's direct entries, hidden ones (".name") left out, sorted by name.
    // Empty when the folder cannot be listed.
    virtual QList<Entry> entries(const QString& folder) const = 0;
    virtual Kind kind(const QString& path) const = 0;
    // The bytes of a regular file, or nothing when it cannot be read or is larger than maxBytes
    // (never more than maxBytes + 1 bytes are read, and reading never blocks on a pipe).
    virtual std::optional<QByteArray> read(const QString& path, qsizetype maxBytes) const = 0;

    // The folder's identity; nothing when it cannot be told (then every path counts as its own).
    virtual std::optional<FolderIdentity> folderIdentity(const QString& path) const {
        Q_UNUSED(path);
        return std::nullopt;
    }

    // The session's desktop names ($XDG_CURRENT_DESKTOP), for OnlyShowIn / NotShowIn.
    virtual QStringList currentDesktops() const = 0;
    // The locale for translated names, "lang_COUNTRY.ENCODING@MODIFIER" or "C".
    virtual QString messagesLocale() const = 0;
    // Whether a TryExec value names an executable: an absolute path, or a name on $PATH.
    virtual bool isExecutableProgram(const QString& program) const = 0;
};

inline size_t qHash(const ApplicationFolders::FolderIdentity& id, size_t seed = 0) {
    return qHashMulti(seed, id.device, id.inode);
}
