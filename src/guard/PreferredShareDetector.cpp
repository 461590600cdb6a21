/*
 * Merges two share detectors into one stream of starts and ends. Both are listened to throughout
 * and their running shares recorded, but only the source chosen by preferredWasHeard_ is passed
 * on; coverageChanged moves that choice and hands the shares over.
 */
#include "guard/PreferredShareDetector.h"

PreferredShareDetector::PreferredShareDetector(ShareDetector& preferred, ShareDetector& fallback)
    : preferred_{&preferred, QStringLiteral("a:"), {}}, fallback_{&fallback, QStringLiteral("b:"), {}} {
    // Set before listening, so the first share reported is judged by the right source.
    preferredWasHeard_ = preferredHeard();
    listen(preferred_);
    listen(fallback_);
}

PreferredShareDetector::~PreferredShareDetector() {
    // The callbacks capture this object, which goes away while the detectors stay.
    for (ShareDetector* d : {preferred_.detector, fallback_.detector}) {
        d->onShareStarted = nullptr;
        d->onShareEnded = nullptr;
        d->onCoverageChanged = nullptr;
    }
}

bool PreferredShareDetector::preferredHeard() const {
    return preferred_.detector->coverage() == Coverage::Everything;
}

void PreferredShareDetector::setGuardOnShareStart(bool on, const QStringList& guardedBundleIDs) {
    preferred_.detector->setGuardOnShareStart(on, guardedBundleIDs);
    fallback_.detector->setGuardOnShareStart(on, guardedBundleIDs);
}

void PreferredShareDetector::listen(Source& source) {
    source.detector->onShareStarted = [this, &source](const QString& id) { started(source, id); };
    source.detector->onShareEnded = [this, &source](const QString& id) { ended(source, id); };
    source.detector->onCoverageChanged = [this] { coverageChanged(); };
}

void PreferredShareDetector::started(Source& source, const QString& id) {
    if (source.active.contains(id))
        return;
    // Recorded even when this source is not the one heard, so coverageChanged can start it later.
    source.active.insert(id);
    // The prefix keeps equal ids of the two sources apart: "7" becomes "a:7" or "b:7".
    if (&source == (preferredWasHeard_ ? &preferred_ : &fallback_) && onShareStarted)
        onShareStarted(source.prefix + id);
}

void PreferredShareDetector::ended(Source& source, const QString& id) {
    if (!source.active.remove(id))
        return;
    if (&source == (preferredWasHeard_ ? &preferred_ : &fallback_) && onShareEnded)
        onShareEnded(source.prefix + id);
}

void PreferredShareDetector::coverageChanged() {
    const bool now = preferredHeard();
    if (now != preferredWasHeard_) {
        const Source& from = preferredWasHeard_ ? preferred_ : fallback_;
        const Source& to = now ? preferred_ : fallback_;
        // Changed before the callbacks run, so a share that ends during them is judged by the new
        // source.
        preferredWasHeard_ = now;
        // Copies: a listener may end shares while we go through them.
        const QSet<QString> starting = to.active, ending = from.active;
        for (const QString& id : starting)
            if (onShareStarted)
                onShareStarted(to.prefix + id);
        for (const QString& id : ending)
            if (onShareEnded)
                onShareEnded(from.prefix + id);
    }
    // Passed on even when the source stays the same, as its own coverage may have changed.
    if (onCoverageChanged)
        onCoverageChanged();
}
