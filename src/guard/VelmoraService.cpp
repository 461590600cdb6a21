#include "guard/VelmoraService.h"

#include "guard/WindowGuardService.h"
#include "platform/LogCategories.h"
#include "state/AppGroupStore.h"
#include "state/SharedState.h"

#include <QPointer>
#include <algorithm>
#include <utility>

LoginItemDecision decideLoginItem(bool wanted, LoginItem::Status status) {
    const bool registered = status == LoginItem::Enabled || status == LoginItem::RequiresApproval;
    if (!registered)
        return {false, false};
    if (wanted)
        return {true, false};
    return {false, true};
}

namespace {

QList<uint> codePoints(const QString& s) { return s.normalized(QString::NormalizationForm_C).toUcs4(); }

} // namespace

bool bundleIDsEqual(const QString& a, const QString& b) {
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

bool bundleIDLess(const QString& a, const QString& b) {
    // Comparing UTF-16 units would put U+E000..U+FFFF after supplementary characters.
    const QList<uint> ca = codePoints(a), cb = codePoints(b);
    return std::lexicographical_compare(ca.cbegin(), ca.cend(), cb.cbegin(), cb.cend());
}

VelmoraService::VelmoraService(AppGroupStore& store, WindowGuardService& windowGuard, LoginItem& loginItem,
                               MainThreadScheduler& scheduler, QObject* parent)
    : QObject(parent), store_(store), windowGuard_(windowGuard), loginItem_(loginItem), scheduler_(scheduler) {
    canHideWindows_ = windowGuard_.canHideWindows();
    cannotHideReason_ = canHideWindows_ ? QString() : windowGuard_.cannotHideReason();
    hidingSetup_ = canHideWindows_ ? HidingSetup::None : windowGuard_.hidingSetup();
    store_.onProblemChanged = [this] { refreshSettingsProblem(); };
    refreshSettingsProblem();
    windowGuard_.onGuardedShownChanged = [this] { recountSoon(); };
}

VelmoraService::~VelmoraService() {
    if (shareDetector_) {
        shareDetector_->onShareStarted = nullptr;
        shareDetector_->onShareEnded = nullptr;
        shareDetector_->onCoverageChanged = nullptr;
    }
    store_.onProblemChanged = nullptr;
    if (bannerHold_)
        bannerHold_->onFormChanged = nullptr;
    windowGuard_.onGuardedShownChanged = nullptr;
    windowGuard_.stopObserving();  // it reads this object's state
}

void VelmoraService::refreshSettingsProblem() {
    const AppGroupStore::Problem& p = store_.problem();
    QStringList parts;
    if (p.unreadable && p.keptCopy)
        parts << tr("Velmora couldn't read its saved settings. A copy was kept in %1.").arg(*p.keptCopy);
    else if (p.unreadable)
        parts << tr("Velmora couldn't read its saved settings, nor keep a copy of them.");
    if (p.cannotWrite && p.location.isEmpty())
        parts << tr("Velmora can't save its settings: there is no home folder (HOME) to keep them in. Changes "
                    "last until it quits.");
    else if (p.cannotWrite)
        parts << tr("Velmora can't save its settings in %1: changes last until it quits.").arg(p.location);
    const QString text = parts.join(QLatin1Char(' '));
    if (text == settingsProblem_)
        return;
    settingsProblem_ = text;
    emit settingsProblemChanged(text);
}

bool VelmoraService::canHideWindows() const { return canHideWindows_; }

// Told only when something changed: the desktop is asked on every poll.
void VelmoraService::refreshCanHideWindows() {
    const bool now = windowGuard_.canHideWindows();
    const QString reason = now ? QString() : windowGuard_.cannotHideReason();
    const HidingSetup setup = now ? HidingSetup::None : windowGuard_.hidingSetup();
    if (reason != cannotHideReason_) {
        cannotHideReason_ = reason;
        emit cannotHideReasonChanged(reason);
    }
    if (setup != hidingSetup_) {
        hidingSetup_ = setup;
        emit hidingSetupChanged(setup);
    }
    if (now != canHideWindows_) {
        canHideWindows_ = now;
        emit canHideWindowsChanged(now);
    }
}

void VelmoraService::installHidingSupport() {
    if (hidingSetup_ != HidingSetup::Install && hidingSetup_ != HidingSetup::UntestedShell)
        return;
    const bool installed = windowGuard_.installHidingSupport();
    if (installed == hidingSetupFailed_) {
        hidingSetupFailed_ = !installed;
        emit hidingSetupFailedChanged(hidingSetupFailed_);
    }
    refreshHidingSupport();
}

void VelmoraService::refreshHidingSupport() {
    const bool couldHide = canHideWindows_;
    refreshCanHideWindows();
    // A Guard switched on while nothing could be hidden takes hold now.
    if (!couldHide && canHideWindows_ && guardEnabled_)
        applyGuard(true, true);
}

BannerHold::Form VelmoraService::bannerHoldForm() const {
    return bannerHold_ ? bannerHold_->form() : BannerHold::Form::Unavailable;
}

BannerHold::Problem VelmoraService::bannerHoldProblem() const {
    return bannerHold_ ? bannerHold_->holdProblem() : BannerHold::Problem::None;
}

void VelmoraService::setBannerHold(BannerHold* hold) {
    if (bannerHold_)
        bannerHold_->onFormChanged = nullptr;
    bannerHold_ = hold;
    if (hold)
        hold->onFormChanged = [this] { emit bannerHoldFormChanged(); };
    emit bannerHoldFormChanged();
}

void VelmoraService::setHideGuardedBanners(bool on) {
    if (on == hideGuardedBanners_)
        return;
    hideGuardedBanners_ = on;
    store_.saveFlag(AppGroupStore::hideGuardedBannersKey, on);
    emit hideGuardedBannersChanged(on);
    applyBannerHold();
}

void VelmoraService::applyBannerHold() {
    if (bannerHold_)
        bannerHold_->setHold(guardEnabled_ && hideGuardedBanners_, guardedBundleIDs_);
}

// --- assignments: each one notifies, whether or not the value changed ---

void VelmoraService::assignGuardEnabled(bool value) {
    guardEnabled_ = value;
    emit guardEnabledChanged(value);
}
void VelmoraService::assignGuardedBundleIDs(const QStringList& value) {
    guardedBundleIDs_ = value;
    tellShareDetector();
    emit guardedBundleIDsChanged(value);
}
void VelmoraService::assignIsGuardActive(bool value) {
    isGuardActive_ = value;
    emit isGuardActiveChanged(value);
}
void VelmoraService::assignVisibleGuardedCount(int value) {
    visibleGuardedCount_ = value;
    emit visibleGuardedCountChanged(value);
}
void VelmoraService::assignAppQuitProtectionEnabled(bool value) {
    appQuitProtectionEnabled_ = value;
    emit appQuitProtectionEnabledChanged(value);
}
void VelmoraService::assignEnableGuardOnLaunch(bool value) {
    enableGuardOnLaunch_ = value;
    emit enableGuardOnLaunchChanged(value);
}
void VelmoraService::assignLaunchAtLogin(bool value) {
    launchAtLogin_ = value;
    emit launchAtLoginChanged(value);
}
void VelmoraService::assignLaunchAtLoginRequiresApproval(bool value) {
    launchAtLoginRequiresApproval_ = value;
    emit launchAtLoginRequiresApprovalChanged(value);
}
void VelmoraService::assignLastError(const std::optional<QString>& value) {
    lastError_ = value;
    emit lastErrorChanged();
}
void VelmoraService::setShowDisableConfirmation(bool show) {
    showDisableConfirmation_ = show;
    emit showDisableConfirmationChanged(show);
}

QString VelmoraService::tooLargeMessage() {
    return tr("Velmora can't save this change: its settings would be larger than 1 MiB. Remove some applications "
              "from the list first.");
}

bool VelmoraService::persist(const std::function<void(SharedState&)>& change) {
    SharedState record = store_.load();
    change(record);
    if (!store_.fits(record)) {
        assignLastError(tooLargeMessage());
        return false;
    }
    store_.save(record);
    return true;
}

// --- actions ---

void VelmoraService::start() {
    const SharedState r = store_.load();
    assignGuardEnabled(r.guardEnabled);
    assignGuardedBundleIDs(r.guardedBundleIDs);
    assignAppQuitProtectionEnabled(r.appQuitProtectionEnabled);
    assignEnableGuardOnLaunch(r.enableGuardOnLaunch);
    assignLaunchAtLogin(r.launchAtLogin);
    guardOnWhenSharing_ = store_.loadFlag(guardOnWhenSharingKey, true);
    tellShareDetector();
    emit guardOnWhenSharingChanged(guardOnWhenSharing_);
    hideGuardedBanners_ = store_.loadFlag(AppGroupStore::hideGuardedBannersKey, true);
    emit hideGuardedBannersChanged(hideGuardedBanners_);

    applyGuard(guardEnabled_, guardEnabled_);
    if (guardEnabled_)
        startVisibilityTimer();
    if (enableGuardOnLaunch_ && !guardEnabled_)
        setGuardEnabled(true);
    refreshLaunchAtLoginStatus();
}

void VelmoraService::refreshLaunchAtLoginStatus() {
    assignLaunchAtLoginRequiresApproval(loginItem_.status() == LoginItem::RequiresApproval);
    const bool effective = reconcileLoginItem(launchAtLogin_);
    if (effective != launchAtLogin_) {
        assignLaunchAtLogin(effective);  // what the system reports, saved or not
        persist([effective](SharedState& r) { r.launchAtLogin = effective; });
    }
}

void VelmoraService::setGuardEnabled(bool on) {
    // The user decided (also to keep it as it is): a share's end leaves the Guard alone.
    guardOnBySharing_ = false;
    switchGuard(on);
}

void VelmoraService::switchGuard(bool on) {
    if (on == guardEnabled_)
        return;
    if (!persist([on](SharedState& r) { r.guardEnabled = on; }))
        return;
    assignGuardEnabled(on);
    assignLastError(std::nullopt);
    setShowDisableConfirmation(false);
    applyGuard(on, on);
    if (on)
        startVisibilityTimer();
    else
        stopVisibilityTimer();
}

void VelmoraService::setAppQuitProtectionEnabled(bool on) {
    if (on == appQuitProtectionEnabled_)
        return;
    if (!persist([on](SharedState& r) { r.appQuitProtectionEnabled = on; }))
        return;
    assignAppQuitProtectionEnabled(on);
}

void VelmoraService::setEnableGuardOnLaunch(bool on) {
    if (on == enableGuardOnLaunch_)
        return;
    if (!persist([on](SharedState& r) { r.enableGuardOnLaunch = on; }))
        return;
    assignEnableGuardOnLaunch(on);
    if (on && !guardEnabled_)
        setGuardEnabled(true);
}

void VelmoraService::setLaunchAtLogin(bool on) {
    if (on == launchAtLogin_)
        return;
    SharedState wanted = store_.load();
    wanted.launchAtLogin = on;
    if (!store_.fits(wanted)) {  // before the login item changes
        assignLastError(tooLargeMessage());
        return;
    }
    if (const std::optional<QString> error = setLoginItemRegistered(on)) {
        assignLastError(loginItemErrorPrefix + *error);
        return;
    }
    assignLaunchAtLogin(on);
    persist([on](SharedState& r) { r.launchAtLogin = on; });
    assignLaunchAtLoginRequiresApproval(loginItem_.status() == LoginItem::RequiresApproval);
    assignLastError(std::nullopt);
}

void VelmoraService::addGuardedBundleID(const QString& bundleID) {
    for (const QString& id : guardedBundleIDs_)
        if (bundleIDsEqual(id, bundleID))
            return;
    QStringList list = guardedBundleIDs_;
    list.append(bundleID);
    std::stable_sort(list.begin(), list.end(), bundleIDLess);
    replaceGuardedBundleIDs(list);
}

void VelmoraService::removeGuardedBundleID(const QString& bundleID) {
    QStringList list = guardedBundleIDs_;
    list.removeIf([&](const QString& id) { return bundleIDsEqual(id, bundleID); });
    replaceGuardedBundleIDs(list);
}

void VelmoraService::prepForRecording() {
    guardOnBySharing_ = false;  // the user asked for the Guard
    if (guardEnabled_)
        windowGuard_.hideAll(guardedBundleIDs_);
    else
        setGuardEnabled(true);
    updateVisibleGuardedCount();
    // Other processes hear of every prep, also when nothing changed; what is stored is not
    // written again for it.
    store_.announce();
}

// --- shares ---

ShareDetector::Coverage VelmoraService::sharingCoverage() const {
    return shareDetector_ ? shareDetector_->coverage() : ShareDetector::Coverage::None;
}

void VelmoraService::attachShareDetector(ShareDetector* detector) {
    if (shareDetector_) {
        shareDetector_->onShareStarted = nullptr;
        shareDetector_->onShareEnded = nullptr;
        shareDetector_->onCoverageChanged = nullptr;
    }
    shareDetector_ = detector;
    if (detector) {
        detector->onShareStarted = [this](const QString& id) { shareStarted(id); };
        detector->onShareEnded = [this](const QString& id) { shareEnded(id); };
        detector->onCoverageChanged = [this] { emit sharingCoverageChanged(); };
        tellShareDetector();
    }
    emit sharingCoverageChanged();
}

void VelmoraService::setGuardOnWhenSharing(bool on) {
    if (on == guardOnWhenSharing_)
        return;
    guardOnWhenSharing_ = on;
    tellShareDetector();
    emit guardOnWhenSharingChanged(on);
    store_.saveFlag(guardOnWhenSharingKey, on);
}

void VelmoraService::tellShareDetector() {
    if (shareDetector_)
        shareDetector_->setGuardOnShareStart(guardOnWhenSharing_, guardedBundleIDs_);
}

void VelmoraService::shareStarted(const QString& shareId) {
    if (activeShares_.contains(shareId))
        return;
    activeShares_.insert(shareId);
    qCDebug(lcSharing()) << "A share started;" << activeShares_.size() << "on now";
    if (activeShares_.size() == 1)
        emit isSharingChanged(true);
    // Every share that starts, not only the first: one started after the user switched the Guard
    // off during another is a new exposure.
    if (guardOnWhenSharing_ && !guardEnabled_) {
        qCDebug(lcSharing()) << "Turning the Guard on for the share";
        switchGuard(true);
        guardOnBySharing_ = true;
    }
}

void VelmoraService::shareEnded(const QString& shareId) {
    if (!activeShares_.remove(shareId) || !activeShares_.isEmpty())
        return;
    qCDebug(lcSharing()) << "The last share ended";
    emit isSharingChanged(false);
    if (std::exchange(guardOnBySharing_, false)) {
        qCDebug(lcSharing()) << "Turning the Guard off again: a share turned it on";
        switchGuard(false);
    }
}

// --- internal steps ---

void VelmoraService::applyGuard(bool on, bool hideNow) {
    applyBannerHold();  // first: banners can show before any window does
    refreshCanHideWindows();
    if (on)
        windowGuard_.startObserving(*this);
    else
        windowGuard_.stopObserving();
    assignIsGuardActive(on);
    if (on && hideNow)
        windowGuard_.hideAll(guardedBundleIDs_);
    updateVisibleGuardedCount();
}

void VelmoraService::updateVisibleGuardedCount() {
    assignVisibleGuardedCount(guardEnabled_ ? windowGuard_.countVisible(guardedBundleIDs_) : 0);
}

// The window manager answers hides after they were asked for: the count taken with them is
// out of date the moment the windows go. One recount for however many windows changed.
void VelmoraService::recountSoon() {
    if (recountPosted_)
        return;
    recountPosted_ = true;
    QPointer<VelmoraService> weak(this);
    scheduler_.post([weak] {
        if (!weak)
            return;
        weak->recountPosted_ = false;
        weak->updateVisibleGuardedCount();
    });
}

void VelmoraService::startVisibilityTimer() {
    visibilityTimer_.reset();
    // Neither the timer nor the task it posts keeps the service alive.
    QPointer<VelmoraService> weak(this);
    MainThreadScheduler* scheduler = &scheduler_;
    visibilityTimer_ = scheduler_.scheduleRepeating(visibilityPollIntervalMs, [scheduler, weak] {
        scheduler->post([weak] {
            if (weak)
                weak->visibilityTick();
        });
    });
}

void VelmoraService::stopVisibilityTimer() { visibilityTimer_.reset(); }

void VelmoraService::visibilityTick() {
    refreshCanHideWindows();
    assignIsGuardActive(guardEnabled_);
    updateVisibleGuardedCount();
}

void VelmoraService::replaceGuardedBundleIDs(const QStringList& list) {
    if (std::equal(list.cbegin(), list.cend(), guardedBundleIDs_.cbegin(), guardedBundleIDs_.cend(),
                   bundleIDsEqual))
        return;
    if (!persist([&list](SharedState& r) { r.guardedBundleIDs = list; }))
        return;
    assignGuardedBundleIDs(list);
    applyBannerHold();
    // The window guard reads the new list from here from now on; what runs already goes now.
    if (guardEnabled_)
        windowGuard_.hideAll(guardedBundleIDs_);
    updateVisibleGuardedCount();
}

bool VelmoraService::reconcileLoginItem(bool wanted) {
    const LoginItemDecision decision = decideLoginItem(wanted, loginItem_.status());
    if (decision.unregister)
        (void)loginItem_.unregisterItem();  // a failed silent clean-up is not the user's concern
    return decision.effective;
}

std::optional<QString> VelmoraService::setLoginItemRegistered(bool on) {
    return on ? loginItem_.registerItem() : loginItem_.unregisterItem();
}
