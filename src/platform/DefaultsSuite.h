#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <limits>
#include <optional>

// A shared key-value suite that other processes of the program's group can read.
// Values are opaque bytes; a key either holds bytes or is absent.
class DefaultsSuite {
public:
    virtual ~DefaultsSuite() = default;
    // The bytes stored under the key; nothing when it is absent or holds something that cannot
    // be handed out as bytes (see holdsUnreadableValue).
    virtual std::optional<QByteArray> read(const QString& key) const = 0;
    // True once the bytes are stored for every reader; false when nothing was written.
    virtual bool write(const QByteArray& data, const QString& key) = 0;
    virtual void remove(const QString& key) = 0;
    // Stores the bytes as write does and then calls done with its result, at once or later
    // from the calling thread's event loop. Until then read already hands out these bytes.
    virtual void writeThen(const QByteArray& data, const QString& key, std::function<void(bool written)> done) {
        const bool written = write(data, key);
        if (done)
            done(written);
    }
    // Returns once every write asked for has ended and its done has run.
    virtual void finishWrites() {}

    // Something is stored under the key that read does not hand out (not a plain value,
    // too large, not permitted to read).
    virtual bool holdsUnreadableValue(const QString& key) const {
        Q_UNUSED(key);
        return false;
    }
    // Keeps what the key holds now beside it, once, readable by the user alone, so a later write
    // cannot destroy it. Returns where the copy is (for the user to find), the same place when
    // the same value was kept before; nothing when no copy could be made.
    virtual std::optional<QString> keepCopy(const QString& key) {
        Q_UNUSED(key);
        return std::nullopt;
    }
    // Whether writes can succeed at all (a folder the user cannot write: no).
    virtual bool isWritable() const { return true; }
    // Where the suite lives, as the user would look for it.
    virtual QString location() const { return {}; }
    // The largest value read hands out: a larger one would be written but never read back.
    virtual qsizetype maxReadableBytes() const { return std::numeric_limits<qsizetype>::max(); }
};
