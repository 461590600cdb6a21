/*
 * Stands in for stored defaults and change notifications, with public fields a test sets
 * beforehand and inspects afterwards. A value written here goes into one hash, which the reading,
 * removing and copying methods all consult. Posted names go into a separate list, and nothing
 * links the two classes, so a write by itself posts nothing.
 */
#pragma once

#include <functional>

#include "platform/ChangeNotifier.h"
#include "platform/DefaultsSuite.h"

#include <QHash>
#include <QSet>
#include <QStringList>

// An in-memory suite that counts writes; `failWrites` makes every write fail.
class FakeDefaultsSuite : public DefaultsSuite {
public:
    QHash<QString, QByteArray> values;
    int writes = 0;
    int removals = 0;
    bool failWrites = false;
    QSet<QString> unreadable;         // keys holding something that is not to be read
    QHash<QString, QByteArray> kept;  // copies kept, by where they were kept
    bool failKeeping = false;
    QString where = "/fake/suite";
    qsizetype maxBytes = 1 << 20;  // larger values are not handed back

    std::optional<QByteArray> read(const QString& key) const override {
        // A value of exactly maxBytes is still returned; one byte more reads as missing, while
        // holdsUnreadableValue() reports it.
        if (!values.contains(key) || values.value(key).size() > maxBytes)
            return std::nullopt;
        return values.value(key);
    }
    bool write(const QByteArray& data, const QString& key) override {
        // A refused write leaves the old value and the counter as they were.
        if (failWrites)
            return false;
        ++writes;
        values.insert(key, data);
        return true;
    }
    void remove(const QString& key) override {
        // Counts calls, even for an absent key or while failWrites is set.
        ++removals;
        values.remove(key);
    }
    bool holdsUnreadableValue(const QString& key) const override {
        return unreadable.contains(key) || values.value(key).size() > maxBytes;
    }
    qsizetype maxReadableBytes() const override { return maxBytes; }
    std::optional<QString> keepCopy(const QString& key) override {
        if (failKeeping)
            return std::nullopt;
        const QByteArray value = unreadable.contains(key) ? QByteArray("<unreadable>") : values.value(key);
        // Equal content is kept once, whatever its key, so a repeated call returns the first
        // place.
        for (auto it = kept.cbegin(); it != kept.cend(); ++it)
            if (it.value() == value)
                return it.key();
        // The number counts all copies: keeping "a", then different content under "b", gives
        // a.unreadable and b.unreadable2.
        const QString place =
            where + "/" + key + ".unreadable" + (kept.isEmpty() ? QString() : QString::number(kept.size() + 1));
        kept.insert(place, value);
        return place;
    }
    bool isWritable() const override { return !failWrites; }
    QString location() const override { return where; }
};

// Records every notification name posted, in order.
class CountingNotifier : public ChangeNotifier {
public:
    QStringList posted;
    std::function<void()> onPost;
    void post(const QString& name) override {
        posted.append(name);
        // Runs after the append, so the callback already finds the name in posted.
        if (onPost)
            onPost();
    }
};
