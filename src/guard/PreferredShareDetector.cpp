/*
 * Passes on the shares of one of two detectors and keeps track of both, so that it can change over
 * at any time. Ids get a prefix for their source: share 7 of the fallback is reported as b:7 and
 * cannot be mistaken for the preferred detector's a:7. A change of coverage in either detector
 * leads to heardCoverageChanged(), which hands over when needed.
 */
#include "guard/PreferredShareDetector.h"

PreferredShareDetector::PreferredShareDetector(ShareDetector& preferred, ShareDetector& fallback)
    : preferred_{&preferred, QStringLiteral("a:"), {}}, fallback_{&fallback, QStringLiteral("b:"), {}} {
    // Set before listening, since started() and ended() choose the source by it.
    preferredWasHeard_ = preferredHeard();
    listen(preferred_);
    listen(fallback_);
}

PreferredShareDetector::~PreferredShareDetector() = default;

bool PreferredShareDetector::preferredHeard() const { return preferred_.detector->coverage() == Coverage::Everything; }

void PreferredShareDetector::setGuardOnShareStart(bool on, const QStringList& guardedBundleIDs) {
    // Both are told, also the one not heard, so that a handover finds the other with the current
    // list.
    preferred_.detector->setGuardOnShareStart(on, guardedBundleIDs);
    fallback_.detector->setGuardOnShareStart(on, guardedBundleIDs);
}

void PreferredShareDetector::listen(Source& source) {
    connect(source.detector, &ShareDetector::shareStarted, this,
            [this, &source](const QString& id) { started(source, id); });
    connect(source.detector, &ShareDetector::shareEnded, this,
            [this, &source](const QString& id) { ended(source, id); });
    connect(source.detector, &ShareDetector::coverageChanged, this, &PreferredShareDetector::heardCoverageChanged);
}

void PreferredShareDetector::started(Source& source, const QString& id) {
    if (source.active.contains(id))
        return;
    // Recorded even when this source is not heard; a handover announces its shares from this set.
    source.active.insert(id);
    if (&source == (preferredWasHeard_ ? &preferred_ : &fallback_))
        emit shareStarted(source.prefix + id);
}

void PreferredShareDetector::ended(Source& source, const QString& id) {
    if (!source.active.remove(id))
        return;
    // Goes by the source last announced, not by the coverage of this moment, so an end always
    // matches the start that listeners were given.
    if (&source == (preferredWasHeard_ ? &preferred_ : &fallback_))
        emit shareEnded(source.prefix + id);
}

void PreferredShareDetector::heardCoverageChanged() {
    const bool now = preferredHeard();
    if (now != preferredWasHeard_) {
        const Source& from = preferredWasHeard_ ? preferred_ : fallback_;
        const Source& to = now ? preferred_ : fallback_;
        preferredWasHeard_ = now;
        // Copies: a listener may end shares while we go through them.
        const QSet<QString> starting = to.active, ending = from.active;
        // With one cast seen by both, a listener's count goes 1, 2, 1 and never reaches 0.
        for (const QString& id : starting)
            emit shareStarted(to.prefix + id);
        for (const QString& id : ending)
            emit shareEnded(from.prefix + id);
    }
    emit coverageChanged();
}
