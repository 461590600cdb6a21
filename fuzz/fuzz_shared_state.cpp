// The stored record as any process of the group, or an attacker's file, may leave it.
// Invariants: a record is accepted only when every examined member has its type; what is
// accepted survives a write and a read unchanged.
#include "state/SharedState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>

namespace {

bool missing(const QJsonObject& o, const char* name) {
    const QJsonValue v = o.value(QLatin1String(name));
    return v.isUndefined() || v.isNull();
}

bool typed(const QJsonObject& o) {
    for (const char* name : {"accessibilitySetupComplete", "appQuitProtectionEnabled", "closeGuardEnabled",
                             "enableGuardOnLaunch", "launchAtLogin"})
        if (!missing(o, name) && !o.value(QLatin1String(name)).isBool())
            return false;
    const char* guard = missing(o, "guardEnabled") ? "enabled" : "guardEnabled";
    if (!missing(o, guard) && !o.value(QLatin1String(guard)).isBool())
        return false;
    const char* list = missing(o, "guardedBundleIDs") ? "blockedBundleIDs" : "guardedBundleIDs";
    if (missing(o, list))
        return true;
    if (!o.value(QLatin1String(list)).isArray())
        return false;
    for (const QJsonValue& v : o.value(QLatin1String(list)).toArray())
        if (!v.isString())
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<SharedState> record = decodeSharedState(bytes);
    if (!record)
        return 0;
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject() || !typed(document.object()))
        std::abort();  // accepted a document with a wrong type
    if (record->closeGuardEnabled)
        std::abort();  // never taken from a stored document
    const std::optional<SharedState> again = decodeSharedState(encodeSharedState(*record));
    if (!again || !(*again == *record))
        std::abort();  // what was read does not survive a write
    return 0;
}
