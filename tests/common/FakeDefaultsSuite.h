#pragma once

#include "platform/ChangeNotifier.h"
#include "platform/DefaultsSuite.h"

#include <QHash>
#include <QStringList>

// An in-memory suite that counts writes; `failWrites` makes every write fail.
class FakeDefaultsSuite : public DefaultsSuite {
public:
    QHash<QString, QByteArray> values;
    int writes = 0;
    int removals = 0;
    bool failWrites = false;

    std::optional<QByteArray> dataForKey(const QString& key) const override {
        if (!values.contains(key))
            return std::nullopt;
        return values.value(key);
    }
    bool setData(const QByteArray& data, const QString& key) override {
        if (failWrites)
            return false;
        ++writes;
        values.insert(key, data);
        return true;
    }
    void removeObject(const QString& key) override {
        ++removals;
        values.remove(key);
    }
};

// Records every notification name posted, in order.
class CountingNotifier : public ChangeNotifier {
public:
    QStringList posted;
    void post(const QString& name) override { posted.append(name); }
};
