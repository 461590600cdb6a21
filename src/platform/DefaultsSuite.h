#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A shared key-value suite that other processes of the program's group can read.
// Values are opaque bytes; a key either holds bytes or is absent.
class DefaultsSuite {
public:
    virtual ~DefaultsSuite() = default;
    virtual std::optional<QByteArray> dataForKey(const QString& key) const = 0;
    // True once the bytes are stored for every reader; false when nothing was written.
    virtual bool setData(const QByteArray& data, const QString& key) = 0;
    virtual void removeObject(const QString& key) = 0;
};
