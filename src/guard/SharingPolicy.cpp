/*
 * Follows the shares that a detector reports and asks the owner, through guardWanted, to switch
 * the Guard for them. The set of active ids decides when sharing begins and ends, and
 * guardOnBySharing_ remembers whether the Guard is on because of a share. The detector is also
 * told the setting and the guarded list at each change, so that one able to hide windows by itself
 * has them before a share starts.
 */
#include "guard/SharingPolicy.h"

#include "guard/GuardState.h"
#include "platform/LogCategories.h"
#include "state/AppGroupStore.h"

#include <utility>

SharingPolicy::SharingPolicy(AppGroupStore& store, const GuardState& guard, QObject* parent)
    : QObject(parent), store_(store), guard_(guard) {}

SharingPolicy::~SharingPolicy() = default;

ShareDetector::Coverage SharingPolicy::coverage() const {
    return detector_ ? detector_->coverage() : ShareDetector::Coverage::None;
}

void SharingPolicy::attach(ShareDetector* detector) {
    if (detector_)
        disconnect(detector_, nullptr, this, nullptr);
    detector_ = detector;
    if (detector) {
        connect(detector, &ShareDetector::shareStarted, this, &SharingPolicy::shareStarted);
        connect(detector, &ShareDetector::shareEnded, this, &SharingPolicy::shareEnded);
        connect(detector, &ShareDetector::coverageChanged, this, &SharingPolicy::coverageChanged);
        tellDetector();
    }
    emit coverageChanged();
}

void SharingPolicy::load() {
    const bool stored = store_.loadFlag(guardOnWhenSharingKey, true);
    const bool changed = stored != guardOnWhenSharing_;
    guardOnWhenSharing_ = stored;
    // Told even when the setting is unchanged, since the list may be new.
    tellDetector();
    if (changed)
        emit guardOnWhenSharingChanged(stored);
}

void SharingPolicy::setGuardOnWhenSharing(bool on) {
    if (on == guardOnWhenSharing_)
        return;
    guardOnWhenSharing_ = on;
    tellDetector();
    emit guardOnWhenSharingChanged(on);
    store_.saveFlag(guardOnWhenSharingKey, on);
}

void SharingPolicy::guardListChanged() { tellDetector(); }

void SharingPolicy::tellDetector() {
    if (detector_)
        detector_->setGuardOnShareStart(guardOnWhenSharing_, guard_.guardedBundleIDs());
}

void SharingPolicy::shareStarted(const QString& shareId) {
    // A share reported twice counts once; otherwise its second start could switch the Guard on
    // again.
    if (activeShares_.contains(shareId))
        return;
    activeShares_.insert(shareId);
    qCDebug(lcSharing()) << "A share started;" << activeShares_.size() << "on now";
    if (activeShares_.size() == 1)
        emit isSharingChanged(true);
    // Every share that starts, not only the first: one started after the user switched the Guard
    // off during another is a new exposure.
    if (guardOnWhenSharing_ && !guard_.guardEnabled()) {
        qCDebug(lcSharing()) << "Turning the Guard on for the share";
        emit guardWanted(true);
        // Reached only when the Guard was off: one that was on before the share stays on after it.
        guardOnBySharing_ = true;
    }
}

void SharingPolicy::shareEnded(const QString& shareId) {
    // An unknown id is ignored, and so is every end but the last. If A starts with the Guard off
    // and then B starts, the end of A leaves B in the set and only the end of B goes further.
    if (!activeShares_.remove(shareId) || !activeShares_.isEmpty())
        return;
    qCDebug(lcSharing()) << "The last share ended";
    emit isSharingChanged(false);
    // Cleared as it is read, so the next share starts without it. After userDecided() it is
    // already false and the Guard stays as the user left it.
    if (std::exchange(guardOnBySharing_, false)) {
        qCDebug(lcSharing()) << "Turning the Guard off again: a share turned it on";
        emit guardWanted(false);
    }
}
