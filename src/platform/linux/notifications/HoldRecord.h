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

    // Nothing when there is no record or it cannot be read (a damaged one is logged).
    static std::optional<HoldRecord> load(const QString& path);
    // Written whole or not at all, in a folder only the user can read; false when it could not be.
    bool save(const QString& path) const;
    static void remove(const QString& path);
};
