#pragma once

#include "platform/DefaultsSuite.h"

#include <memory>

class BackgroundWrites;

// A defaults suite kept as a private directory with one file per key, holding exactly the
// stored bytes. Writes replace a key's file atomically, so a reader in another process sees
// the old bytes or the new, never a mix, even if this process dies mid-write.
class DirectoryDefaultsSuite final : public DefaultsSuite {
public:
    // Values larger than this are not read (a record is a few hundred bytes).
    static constexpr qsizetype maxValueBytes = 1 << 20;
    // A temporary of an unfinished write older than this was left by a process that died.
    static constexpr int staleTemporarySeconds = 60;

    // Makes the directory (mode 0700) if needed; nothing when it cannot be made or read. A
    // folder that can be read but not written gives a suite whose writes fail (isWritable false).
    // Temporaries that writes killed midway left behind (".<key>.XXXXXX") are removed.
    static std::unique_ptr<DirectoryDefaultsSuite> open(const QString& directory);
    // Where the user's suite of that name lives: $XDG_CONFIG_HOME/<suite>, or ~/.config/<suite>.
    // Relative values of either variable are ignored, as the XDG base directory rules say; empty
    // when there is no usable home at all.
    static QString userSuiteDirectory(const QString& suiteName);
    // The same, from the two variables' values (empty: unset).
    static QString userSuiteDirectory(const QString& suiteName, const QString& xdgConfigHome, const QString& home);
    ~DirectoryDefaultsSuite() override;

    // From now on writeThen writes on a worker thread (a write syncs to disk, which can take
    // long on a busy disk) and reports on this thread's event loop. The other calls wait for
    // the writes asked for before them.
    void writeInBackground();

    std::optional<QByteArray> read(const QString& key) const override;
    bool write(const QByteArray& data, const QString& key) override;
    void writeThen(const QByteArray& data, const QString& key, std::function<void(bool written)> done) override;
    void finishWrites() override;
    void remove(const QString& key) override;
    bool holdsUnreadableValue(const QString& key) const override;
    // Beside the key's file as "<key>.unreadable" (then "-2", "-3", ...), mode 0600.
    std::optional<QString> keepCopy(const QString& key) override;
    bool isWritable() const override { return writable_; }
    qsizetype maxReadableBytes() const override { return maxValueBytes; }
    QString location() const override { return directory_; }

    QString directory() const { return directory_; }

private:
    explicit DirectoryDefaultsSuite(QString directory);
    // The key's file, or nothing for a key that is not a plain file name.
    std::optional<QByteArray> pathForKey(const QString& key) const;
    void removeStaleTemporaries() const;
    bool writeFile(const QByteArray& data, const QString& key) const;

    QString directory_;
    bool writable_ = true;
    std::unique_ptr<BackgroundWrites> background_;
};
