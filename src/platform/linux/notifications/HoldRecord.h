#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

// What a banner hold changed in a setting that outlives the program: which daemon's setting, and
// its value before the hold. Written before the change and removed once the value is back, so a
// start after a crash or a kill finds it and puts the value back.
struct HoldRecord {
    QString kind;       // DaemonSwitch::kind()
    QJsonValue before;  // DaemonSwitch::read()'s answer

    // $XDG_STATE_HOME/velmora/banner-hold.json (~/.local/state when the variable is unset).
    static QString defaultPath();

    // Nothing when there is no record. One that is damaged, or is not a regular file (a link, a
    // FIFO: not ours), is logged and removed; nothing is read through a link.
    static std::optional<HoldRecord> load(const QString& path);
    // Written whole or not at all, synced to disk, in place of whatever is under the name (a link
    // is replaced, not followed); a folder it makes is private to the user, one that exists keeps
    // its mode. False when it could not be written (a full disk, for one).
    bool save(const QString& path) const;
    // The name goes; never what a link there points to.
    static void remove(const QString& path);
};
