/*
 * Turns the record into JSON bytes and back. Encoding builds the text by hand in one byte array,
 * so member order and escapes depend on this code alone. Decoding goes through Qt's JSON parser,
 * then picks members by name. The readers share one ok flag, checked at the end, so a document is
 * taken whole or not at all.
 */
#include "state/SharedState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

void appendJsonString(QByteArray& out, const QString& text) {
    out += '"';
    for (const char ch : text.toUtf8()) {
        // Bytes of multi-byte UTF-8 characters are 0x80 and up. Where char is signed they would be
        // negative and pass the test for control characters below, hence the unsigned copy.
        const auto byte = static_cast<unsigned char>(ch);
        switch (byte) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += "0123456789abcdef"[byte >> 4];
                out += "0123456789abcdef"[byte & 0xF];
            } else {
                out += ch;  // UTF-8 passes through unchanged
            }
        }
    }
    out += '"';
}

// Writes its own leading comma, so it can only follow an earlier member. The name goes out
// unescaped and must need no escaping.
void appendMember(QByteArray& out, const char* name, bool value) {
    out += ",\"";
    out += name;
    out += "\":";
    out += value ? "true" : "false";
}

// A member counts as missing when it is absent or null.
bool isMissing(const QJsonObject& object, const QString& name) {
    const QJsonValue value = object.value(name);
    return value.isUndefined() || value.isNull();
}

// Reads a boolean member; false when missing. Anything but true/false is a type error.
bool readBool(const QJsonObject& object, const QString& name, bool& ok) {
    // A missing member leaves ok alone; only a value of the wrong type clears it. No reader sets
    // ok back to true, so an early failure survives later good reads.
    if (isMissing(object, name))
        return false;
    const QJsonValue value = object.value(name);
    if (!value.isBool()) {
        ok = false;
        return false;
    }
    return value.toBool();
}

// One element that is not a string rejects the whole list, while an empty array is a valid empty
// list. A missing value would count as a type error here, so the caller tests for that first.
QStringList readStringList(const QJsonValue& value, bool& ok) {
    if (!value.isArray()) {
        ok = false;
        return {};
    }
    QStringList list;
    const QJsonArray array = value.toArray();
    list.reserve(array.size());
    for (const QJsonValue& element : array) {
        if (!element.isString()) {
            ok = false;
            return {};
        }
        list.append(element.toString());
    }
    return list;
}

}  // namespace

QByteArray encodeSharedState(const SharedState& record) {
    QByteArray out;
    // Only a size hint: two IDs reserve 192 + 64 = 256 bytes, and the array still grows when the
    // text is longer.
    out.reserve(192 + record.guardedBundleIDs.size() * 32);
    out += "{\"guardEnabled\":";
    out += record.guardEnabled ? "true" : "false";
    out += ",\"guardedBundleIDs\":[";
    // IDs keep their order and duplicates; an empty list gives [].
    for (qsizetype i = 0; i < record.guardedBundleIDs.size(); ++i) {
        if (i > 0)
            out += ',';
        appendJsonString(out, record.guardedBundleIDs.at(i));
    }
    out += ']';
    appendMember(out, "accessibilitySetupComplete", record.accessibilitySetupComplete);
    appendMember(out, "appQuitProtectionEnabled", record.appQuitProtectionEnabled);
    appendMember(out, "closeGuardEnabled", record.closeGuardEnabled);
    appendMember(out, "enableGuardOnLaunch", record.enableGuardOnLaunch);
    appendMember(out, "launchAtLogin", record.launchAtLogin);
    out += '}';
    return out;
}

std::optional<SharedState> decodeSharedState(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Valid JSON with another top level, such as an array, is refused too.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();

    bool ok = true;
    SharedState record;

    // Earlier versions wrote "enabled" and "blockedBundleIDs"; they are only looked at when the
    // current member is missing.
    const QString guardKey =
        isMissing(object, QStringLiteral("guardEnabled")) ? QStringLiteral("enabled") : QStringLiteral("guardEnabled");
    // With "guardEnabled" null and "enabled" true the result is true. With "guardEnabled" false
    // the older member is ignored, since false is a present value.
    record.guardEnabled = readBool(object, guardKey, ok);

    const QString listKey = isMissing(object, QStringLiteral("guardedBundleIDs")) ? QStringLiteral("blockedBundleIDs")
                                                                                  : QStringLiteral("guardedBundleIDs");
    // When both names are missing the list stays empty and no error is raised.
    if (!isMissing(object, listKey))
        record.guardedBundleIDs = readStringList(object.value(listKey), ok);

    record.accessibilitySetupComplete = readBool(object, QStringLiteral("accessibilitySetupComplete"), ok);
    record.appQuitProtectionEnabled = readBool(object, QStringLiteral("appQuitProtectionEnabled"), ok);
    // Checked for its type only: this field is never taken from a stored document.
    readBool(object, QStringLiteral("closeGuardEnabled"), ok);
    // The encoder does write this field, so a record holding true here comes back unequal after a
    // round trip.
    record.closeGuardEnabled = false;
    record.enableGuardOnLaunch = readBool(object, QStringLiteral("enableGuardOnLaunch"), ok);
    record.launchAtLogin = readBool(object, QStringLiteral("launchAtLogin"), ok);

    // Tested once, after every member was read: a single wrong type discards the whole record, not
    // just that field.
    if (!ok)
        return std::nullopt;
    return record;
}
