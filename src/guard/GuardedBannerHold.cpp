/*
 * Works out whether banners are to be held back, which takes both the Guard being on and the
 * user's setting, and hands the result with the guarded list to the desktop's hold. The Guard and
 * its list are read afresh from GuardState at each apply(), so the owner calls it after changing
 * either.
 */
#include "guard/GuardedBannerHold.h"

#include "guard/GuardState.h"
#include "state/AppGroupStore.h"

GuardedBannerHold::GuardedBannerHold(AppGroupStore& store, const GuardState& guard, QObject* parent)
    : QObject(parent), store_(store), guard_(guard) {}

GuardedBannerHold::~GuardedBannerHold() = default;

void GuardedBannerHold::setHold(BannerHold* hold) {
    if (hold_)
        disconnect(hold_, nullptr, this, nullptr);
    hold_ = hold;
    if (hold)
        connect(hold, &BannerHold::formChanged, this, &GuardedBannerHold::formChanged);
    emit formChanged();
}

BannerHold::Form GuardedBannerHold::form() const { return hold_ ? hold_->form() : BannerHold::Form::Unavailable; }

BannerHold::Problem GuardedBannerHold::problem() const {
    return hold_ ? hold_->holdProblem() : BannerHold::Problem::None;
}

// Only reads and signals: the hold hears of a loaded setting at the next apply().
void GuardedBannerHold::load() {
    const bool stored = store_.loadFlag(AppGroupStore::hideGuardedBannersKey, true);
    if (stored == hideGuardedBanners_)
        return;
    hideGuardedBanners_ = stored;
    emit hideGuardedBannersChanged(stored);
}

void GuardedBannerHold::setHideGuardedBanners(bool on) {
    if (on == hideGuardedBanners_)
        return;
    hideGuardedBanners_ = on;
    store_.saveFlag(AppGroupStore::hideGuardedBannersKey, on);
    emit hideGuardedBannersChanged(on);
    apply();
}

// With the Guard on and the setting off, the hold gets false but still the list.
void GuardedBannerHold::apply() {
    if (hold_)
        hold_->setHold(guard_.guardEnabled() && hideGuardedBanners_, guard_.guardedBundleIDs());
}
