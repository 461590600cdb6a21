#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

// The one persisted record. Its JSON form is read by other processes of the group, so member
// names and types are fixed; see encodeSharedState/decodeSharedState.
struct SharedState {
    bool guardEnabled = false;
    QStringList guardedBundleIDs;
    bool accessibilitySetupComplete = false;
    bool appQuitProtectionEnabled = false;
    bool closeGuardEnabled = false;
    bool enableGuardOnLaunch = false;
    bool launchAtLogin = false;

    static SharedState defaultRecord() { return {}; }
    friend bool operator==(const SharedState&, const SharedState&) = default;
};

// Compact JSON, seven members in declaration order. Never fails.
QByteArray encodeSharedState(const SharedState& record);

// Reads current and legacy documents; nothing on malformed bytes or a type error.
std::optional<SharedState> decodeSharedState(const QByteArray& bytes);
