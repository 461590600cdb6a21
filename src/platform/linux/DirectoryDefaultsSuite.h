#pragma once

#include "platform/DefaultsSuite.h"

#include <memory>

// A defaults suite kept as a private directory with one file per key, holding exactly the
// stored bytes. Writes replace a key's file atomically, so a reader in another process sees
// the old bytes or the new, never a mix, even if this process dies mid-write.
class DirectoryDefaultsSuite final : public DefaultsSuite {
public:
    // Makes the directory (mode 0700) if needed; nothing when it cannot be made or used.
    static std::unique_ptr<DirectoryDefaultsSuite> open(const QString& directory);
    // Where the user's suite of that name lives: $XDG_CONFIG_HOME/<suite>, or ~/.config/<suite>.
    static QString userSuiteDirectory(const QString& suiteName);

    std::optional<QByteArray> dataForKey(const QString& key) const override;
    bool setData(const QByteArray& data, const QString& key) override;
    void removeObject(const QString& key) override;

    QString directory() const { return directory_; }

private:
    explicit DirectoryDefaultsSuite(QString directory) : directory_(std::move(directory)) {}
    // The key's file, or nothing for a key that is not a plain file name.
    std::optional<QByteArray> pathForKey(const QString& key) const;

    QString directory_;
};
