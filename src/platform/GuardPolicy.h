#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// Desktop IDs are compared as plain strings: canonically equivalent strings are equal (a name
// typed on one system may come back decomposed from another), order is by Unicode code point
// after NFC normalisation; no locale, no case folding.
bool sameDesktopId(const QString& a, const QString& b);
bool desktopIdLess(const QString& a, const QString& b);
// The form two IDs are compared in: equal forms, the same ID.
QString canonicalDesktopId(const QString& id);

// The Guard as every part that hides windows follows it: the switch and the guarded list. The one
// place that says whether the Guard hides an application's windows.
class GuardPolicy {
public:
    GuardPolicy() = default;
    GuardPolicy(bool enabled, const QStringList& guardedIds);

    bool enabled() const { return enabled_; }
    const QStringList& guardedIds() const { return guardedIds_; }

    // Whether the Guard hides the windows of this application now: on, and the ID is the same
    // as a listed one. An empty ID names no application.
    bool guards(const QString& desktopId) const;
    // For a window that may belong to any of these applications: when in doubt, it is hidden.
    bool guardsAny(const QStringList& candidates) const;

    // The same switch and the same IDs (in any order, in any canonical form).
    friend bool operator==(const GuardPolicy& a, const GuardPolicy& b) {
        return a.enabled_ == b.enabled_ && a.canonical_ == b.canonical_;
    }

private:
    bool enabled_ = false;
    QStringList guardedIds_;
    QSet<QString> canonical_;
};
