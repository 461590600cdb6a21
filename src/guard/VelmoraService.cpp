/*
 * Holds the Guard's switch, its list and the other settings in memory and puts changes to them
 * into effect. A change to the Guard or its list is saved through persist() first, then assigned,
 * which signals it, and then applied to banners and windows; a record too large to save stops it
 * before anything changes. Hiding support, the login item, banners and shares each have a helper,
 * whose signals are passed on as this object's own. start() loads the record, and a repeating
 * timer keeps the visible count fresh while the Guard is on.
 */
#include "guard/VelmoraService.h"

#include "guard/WindowGuardService.h"
#include "platform/LogCategories.h"
#include "state/AppGroupStore.h"
#include "state/SharedState.h"

#include <QPointer>
#include <algorithm>

// The banner and share helpers get this object as their GuardState while it is still being built;
// their constructors only keep the reference and must not call it.
VelmoraService::VelmoraService(AppGroupStore& store, WindowGuardService& windowGuard, AutostartEntry& loginItem,
                               MainThreadScheduler& scheduler, QObject* parent)
    : QObject(parent), store_(store), windowGuard_(windowGuard), scheduler_(scheduler), hiding_(windowGuard),
      launchAtLogin_(loginItem), banners_(store, *this), sharing_(store, *this) {
    connect(&hiding_, &HidingSupport::canHideWindowsChanged, this, &VelmoraService::canHideWindowsChanged);
    connect(&hiding_, &HidingSupport::cannotHideReasonChanged, this, &VelmoraService::cannotHideReasonChanged);
    connect(&hiding_, &HidingSupport::hidingSetupChanged, this, &VelmoraService::hidingSetupChanged);
    connect(&hiding_, &HidingSupport::hidingSetupFailedChanged, this, &VelmoraService::hidingSetupFailedChanged);
    connect(&launchAtLogin_, &LaunchAtLogin::launchAtLoginChanged, this, &VelmoraService::launchAtLoginChanged);
    connect(&launchAtLogin_, &LaunchAtLogin::requiresApprovalChanged, this,
            &VelmoraService::launchAtLoginRequiresApprovalChanged);
    connect(&banners_, &GuardedBannerHold::hideGuardedBannersChanged, this, &VelmoraService::hideGuardedBannersChanged);
    connect(&banners_, &GuardedBannerHold::formChanged, this, &VelmoraService::bannerHoldFormChanged);
    connect(&sharing_, &SharingPolicy::isSharingChanged, this, &VelmoraService::isSharingChanged);
    connect(&sharing_, &SharingPolicy::guardOnWhenSharingChanged, this, &VelmoraService::guardOnWhenSharingChanged);
    connect(&sharing_, &SharingPolicy::coverageChanged, this, &VelmoraService::sharingCoverageChanged);
    // Not connected to setGuardEnabled(): a switch asked for by a share must not count as the
    // user's decision.
    connect(&sharing_, &SharingPolicy::guardWanted, this, &VelmoraService::switchGuard);
    connect(&store_, &AppGroupStore::problemChanged, this, &VelmoraService::refreshSettingsProblem);
    // The store may have met a problem before the connection was made, so the text is built once
    // here.
    refreshSettingsProblem();
    connect(&windowGuard_, &WindowGuardService::guardedShownChanged, this, &VelmoraService::recountSoon);
}

VelmoraService::~VelmoraService() {
    windowGuard_.stopObserving();  // it reads this object's state
}

// Builds one text of at most two sentences, one about reading and one about writing: an unreadable
// record with a kept copy and a location that cannot be written gives both, joined by a space.
// Without a problem the text is empty.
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

void VelmoraService::installHidingSupport() {
    // A Guard switched on while nothing could be hidden takes hold now.
    if (hiding_.install() && guardEnabled_)
        applyGuard(true, true);
}

void VelmoraService::refreshHidingSupport() {
    // True only on the change from cannot to can, so the Guard is applied again once and not at
    // every call.
    if (hiding_.refresh() && guardEnabled_)
        applyGuard(true, true);
}

void VelmoraService::setBannerHold(BannerHold* hold) { banners_.setHold(hold); }

void VelmoraService::setHideGuardedBanners(bool on) { banners_.setHideGuardedBanners(on); }

// --- assignments: each one notifies when the value changes ---

void VelmoraService::assignGuardEnabled(bool value) {
    if (value == guardEnabled_)
        return;
    // Stored before the signal, as in the assignments below, so a listener that reads the value
    // back gets the new one.
    guardEnabled_ = value;
    emit guardEnabledChanged(value);
}
void VelmoraService::assignGuardedBundleIDs(const QStringList& value) {
    if (value == guardedBundleIDs_)
        return;
    guardedBundleIDs_ = value;
    // Before the signal, so the share detector has been given the new list by the time listeners
    // react.
    sharing_.guardListChanged();
    emit guardedBundleIDsChanged(value);
}
void VelmoraService::assignIsGuardActive(bool value) {
    if (value == isGuardActive_)
        return;
    isGuardActive_ = value;
    emit isGuardActiveChanged(value);
}
void VelmoraService::assignVisibleGuardedCount(int value) {
    if (value == visibleGuardedCount_)
        return;
    visibleGuardedCount_ = value;
    emit visibleGuardedCountChanged(value);
}
void VelmoraService::assignAppQuitProtectionEnabled(bool value) {
    if (value == appQuitProtectionEnabled_)
        return;
    appQuitProtectionEnabled_ = value;
    emit appQuitProtectionEnabledChanged(value);
}
void VelmoraService::assignEnableGuardOnLaunch(bool value) {
    if (value == enableGuardOnLaunch_)
        return;
    enableGuardOnLaunch_ = value;
    emit enableGuardOnLaunchChanged(value);
}
void VelmoraService::assignLastError(const std::optional<QString>& value) {
    if (value == lastError_)
        return;
    lastError_ = value;
    emit lastErrorChanged();
}
void VelmoraService::setShowDisableConfirmation(bool show) {
    if (show == showDisableConfirmation_)
        return;
    showDisableConfirmation_ = show;
    emit showDisableConfirmationChanged(show);
}

QString VelmoraService::tooLargeMessage() {
    return tr("Velmora can't save this change: its settings would be larger than 1 MiB. Remove some applications "
              "from the list first.");
}

// Changes one part of the record: it is loaded anew, so fields the change does not touch keep
// their stored values. False means it was too large, nothing was saved and lastError says so;
// callers then leave their own value alone. True means the record was handed to the store; trouble
// with writing is told through the store's problem.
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
    // The values come from the record and go straight to the assignments, so nothing is written
    // back.
    const SharedState r = store_.load();
    assignGuardEnabled(r.guardEnabled);
    assignGuardedBundleIDs(r.guardedBundleIDs);
    assignAppQuitProtectionEnabled(r.appQuitProtectionEnabled);
    assignEnableGuardOnLaunch(r.enableGuardOnLaunch);
    launchAtLogin_.load(r.launchAtLogin);
    // After the list is assigned, so the detector gets the stored setting together with the loaded
    // list.
    sharing_.load();
    banners_.load();

    // Runs with the Guard off too, to bring the banners, the hiding support and the count up to
    // date.
    applyGuard(guardEnabled_, guardEnabled_);
    if (guardEnabled_)
        startVisibilityTimer();
    // With the Guard stored as off and this setting on, the Guard goes through the full switch
    // here: saved, applied and its timer started. One stored as on was dealt with above.
    if (enableGuardOnLaunch_ && !guardEnabled_)
        setGuardEnabled(true);
    refreshLaunchAtLoginStatus();
}

void VelmoraService::refreshLaunchAtLoginStatus() {
    launchAtLogin_.refresh([this](bool changed) {
        // Nothing is written unless the system's answer differs from the wish.
        if (!changed)
            return;
        const bool effective = launchAtLogin_.launchAtLogin();  // what the system reports, saved or not
        persist([effective](SharedState& r) { r.launchAtLogin = effective; });
    });
}

void VelmoraService::setGuardEnabled(bool on) {
    // The user decided (also to keep it as it is): a share's end leaves the Guard alone.
    sharing_.userDecided();
    switchGuard(on);
}

// The one way the Guard changes after loading, for the user and for shares alike. Asking for the
// state it already has does nothing, not even a save.
void VelmoraService::switchGuard(bool on) {
    if (on == guardEnabled_)
        return;
    if (!persist([on](SharedState& r) { r.guardEnabled = on; }))
        return;
    // Before applyGuard(), because the banner helper and the visible count read the switch from
    // this object.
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
    // The setting also takes effect now, and as the user's own decision, so the end of a share
    // will not undo it.
    if (on && !guardEnabled_)
        setGuardEnabled(true);
}

void VelmoraService::setLaunchAtLogin(bool on) {
    if (on == launchAtLogin_.launchAtLogin())
        return;
    // A trial copy, only measured here. The record is loaded again when the login item has
    // answered, so changes saved in the meantime are kept.
    SharedState wanted = store_.load();
    wanted.launchAtLogin = on;
    if (!store_.fits(wanted)) {  // before the login item changes
        assignLastError(tooLargeMessage());
        return;
    }
    launchAtLogin_.set(on, [this, on](std::optional<QString> error) {
        if (error) {
            // The login item refused, so launchAtLogin still has its old value and the record is
            // not touched.
            assignLastError(loginItemErrorPrefix + *error);
            return;
        }
        persist([on](SharedState& r) { r.launchAtLogin = on; });
        assignLastError(std::nullopt);
    });
}

void VelmoraService::addGuardedBundleID(const QString& desktopId) {
    // Ids are compared with sameDesktopId, not letter by letter, so another spelling it takes as
    // the same adds no second entry.
    for (const QString& id : guardedBundleIDs_)
        if (sameDesktopId(id, desktopId))
            return;
    QStringList list = guardedBundleIDs_;
    list.append(desktopId);
    std::stable_sort(list.begin(), list.end(), desktopIdLess);
    replaceGuardedBundleIDs(list);
}

void VelmoraService::removeGuardedBundleID(const QString& desktopId) {
    // When no entry matches, the list stays equal and replaceGuardedBundleIDs() returns without
    // saving.
    QStringList list = guardedBundleIDs_;
    list.removeIf([&](const QString& id) { return sameDesktopId(id, desktopId); });
    replaceGuardedBundleIDs(list);
}

void VelmoraService::prepForRecording() {
    sharing_.userDecided();  // the user asked for the Guard
    // With the Guard already on, switching it would do nothing, so the windows are hidden
    // directly; otherwise the switch hides them through applyGuard().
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

void VelmoraService::attachShareDetector(ShareDetector* detector) { sharing_.attach(detector); }

void VelmoraService::setGuardOnWhenSharing(bool on) { sharing_.setGuardOnWhenSharing(on); }

// --- internal steps ---

void VelmoraService::applyGuard(bool on, bool hideNow) {
    banners_.apply();  // first: banners can show before any window does
    // Asked again before any hiding, so the reason and setup step shown are current when the Guard
    // changes.
    hiding_.refresh();
    if (on)
        windowGuard_.startObserving(*this);
    else
        windowGuard_.stopObserving();
    assignIsGuardActive(on);
    // Observing has begun by now; this call is for the windows that are already open.
    if (on && hideNow)
        windowGuard_.hideAll(guardedBundleIDs_);
    updateVisibleGuardedCount();
}

void VelmoraService::updateVisibleGuardedCount() {
    // With the Guard off the count is 0, however many windows of listed applications are open.
    assignVisibleGuardedCount(guardEnabled_ ? windowGuard_.countVisible(guardedBundleIDs_) : 0);
}

// The window manager answers hides after they were asked for: the count taken with them is
// out of date the moment the windows go. One recount for however many windows changed.
void VelmoraService::recountSoon() {
    // If five windows change before the posted task runs, the first posts it and the other four
    // return here.
    if (recountPosted_)
        return;
    recountPosted_ = true;
    QPointer<VelmoraService> weak(this);
    scheduler_.post([weak] {
        if (!weak)
            return;
        // Cleared before counting, so a change signalled during the count posts another one.
        weak->recountPosted_ = false;
        weak->updateVisibleGuardedCount();
    });
}

void VelmoraService::startVisibilityTimer() {
    visibilityTimer_.reset();
    // Neither the timer nor the task it posts keeps the service alive.
    QPointer<VelmoraService> weak(this);
    // Captured by itself because the timer's callback must not go through the service, which may
    // be gone; the scheduler therefore has to outlive the timer.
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
    hiding_.refresh();
    // Reads the switch instead of assuming it is on: a tick posted just before the timer stopped
    // can run after it, and then gives inactive and 0.
    assignIsGuardActive(guardEnabled_);
    updateVisibleGuardedCount();
}

void VelmoraService::replaceGuardedBundleIDs(const QStringList& list) {
    // Length and order count as well as the ids, so callers pass a sorted list.
    if (std::equal(list.cbegin(), list.cend(), guardedBundleIDs_.cbegin(), guardedBundleIDs_.cend(), sameDesktopId))
        return;
    if (!persist([&list](SharedState& r) { r.guardedBundleIDs = list; }))
        return;
    assignGuardedBundleIDs(list);
    // After the assignment, since the banner helper reads the list from this object; with the old
    // order it would pass on the previous one.
    banners_.apply();
    // The window guard reads the new list from here from now on; what runs already goes now.
    if (guardEnabled_)
        windowGuard_.hideAll(guardedBundleIDs_);
    updateVisibleGuardedCount();
}
