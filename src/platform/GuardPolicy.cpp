/*
 * Reduces desktop IDs to NFC and compares those forms. The constructor builds a set of them, so
 * guards needs one hash lookup, and guardsAny asks guards about the candidates until one matches.
 */
#include "platform/GuardPolicy.h"

#include <algorithm>

QString canonicalDesktopId(const QString& id) { return id.normalized(QString::NormalizationForm_C); }

bool sameDesktopId(const QString& a, const QString& b) {
    return a == b || canonicalDesktopId(a) == canonicalDesktopId(b);
}

bool desktopIdLess(const QString& a, const QString& b) {
    // Comparing UTF-16 units would put U+E000..U+FFFF after supplementary characters.
    const QList<uint> ca = canonicalDesktopId(a).toUcs4(), cb = canonicalDesktopId(b).toUcs4();
    // U+FF5E sorts before U+1F600 here; in UTF-16 the second begins with the unit 0xD83D and would
    // come first.
    return std::lexicographical_compare(ca.cbegin(), ca.cend(), cb.cbegin(), cb.cend());
}

GuardPolicy::GuardPolicy(bool enabled, const QStringList& guardedIds) : enabled_(enabled), guardedIds_(guardedIds) {
    canonical_.reserve(guardedIds.size());
    // An empty ID stays in guardedIds_ but not in the set, so it does not count in operator==.
    for (const QString& id : guardedIds)
        if (!id.isEmpty())
            canonical_.insert(canonicalDesktopId(id));
}

bool GuardPolicy::guards(const QString& desktopId) const {
    return enabled_ && !desktopId.isEmpty() && canonical_.contains(canonicalDesktopId(desktopId));
}

bool GuardPolicy::guardsAny(const QStringList& candidates) const {
    return std::any_of(candidates.cbegin(), candidates.cend(), [this](const QString& id) { return guards(id); });
}
