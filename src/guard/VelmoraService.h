#pragma once

#include "guard/GuardedBannerHold.h"
#include "guard/HidingSupport.h"
#include "guard/LaunchAtLogin.h"
#include "guard/SharingPolicy.h"
#include "guard/WindowGuardService.h"
#include "platform/AutostartEntry.h"
#include "platform/BannerHold.h"
#include "platform/GuardPolicy.h"
#include "platform/MainThreadScheduler.h"
#include "platform/ShareDetector.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class AppGroupStore;
struct SharedState;

// The one object that owns the live state: the Guard switch, the guarded list, the settings and
// the poll that counts guarded applications still on screen. The window guard reads the switch
// and the list from here (GuardState) while it observes. Views observe its properties and
// call its actions; every change is written through to the store at once. Open at login, the
// banner hold, shares and what the desktop needs for hiding are objects of their own that it
// owns; their properties are its properties.
// A property's signal is emitted when its value changes, never for the value it already has.
class VelmoraService : public QObject, public GuardState {
    Q_OBJECT
    Q_PROPERTY(bool guardEnabled READ guardEnabled NOTIFY guardEnabledChanged)
    Q_PROPERTY(QStringList guardedBundleIDs READ guardedBundleIDs NOTIFY guardedBundleIDsChanged)
    Q_PROPERTY(bool isGuardActive READ isGuardActive NOTIFY isGuardActiveChanged)
    Q_PROPERTY(int visibleGuardedCount READ visibleGuardedCount NOTIFY visibleGuardedCountChanged)
    Q_PROPERTY(bool appQuitProtectionEnabled READ appQuitProtectionEnabled NOTIFY appQuitProtectionEnabledChanged)
    Q_PROPERTY(bool enableGuardOnLaunch READ enableGuardOnLaunch NOTIFY enableGuardOnLaunchChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin NOTIFY launchAtLoginChanged)
    Q_PROPERTY(bool launchAtLoginRequiresApproval READ launchAtLoginRequiresApproval NOTIFY
                   launchAtLoginRequiresApprovalChanged)
    // Absent error: hasLastError false and an empty text.
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY lastErrorChanged)
    Q_PROPERTY(bool hasLastError READ hasLastError NOTIFY lastErrorChanged)
    Q_PROPERTY(bool showDisableConfirmation READ showDisableConfirmation WRITE setShowDisableConfirmation NOTIFY
                   showDisableConfirmationChanged)
    // What the user must know about the stored settings (a record that could not be read and
    // where its copy was kept, a folder that cannot be written); empty when all is well. Shown in
    // the main window's error banner while lastError is absent.
    Q_PROPERTY(QString settingsProblem READ settingsProblem NOTIFY settingsProblemChanged)
    // Whether banners of guarded applications are held back while the Guard is on (stored beside
    // the shared record, not in it).
    Q_PROPERTY(bool hideGuardedBanners READ hideGuardedBanners NOTIFY hideGuardedBannersChanged)
    // Whether this desktop lets us hide other applications' windows at all.
    Q_PROPERTY(bool canHideWindows READ canHideWindows NOTIFY canHideWindowsChanged)
    // Why not, in the desktop's own words, while canHideWindows is false; may be empty.
    Q_PROPERTY(QString cannotHideReason READ cannotHideReason NOTIFY cannotHideReasonChanged)
    // What the user can do about it from the main window (installHidingSupport for Install).
    Q_PROPERTY(HidingSetup hidingSetup READ hidingSetup NOTIFY hidingSetupChanged)
    // The last installHidingSupport failed; cleared by the next one that succeeds.
    Q_PROPERTY(bool hidingSetupFailed READ hidingSetupFailed NOTIFY hidingSetupFailedChanged)
    // A screen share or recording is on, as far as this desktop lets us see.
    Q_PROPERTY(bool isSharing READ isSharing NOTIFY isSharingChanged)
    // The setting: a share starting turns the Guard on (kept under its own key, default on).
    Q_PROPERTY(bool guardOnWhenSharing READ guardOnWhenSharing NOTIFY guardOnWhenSharingChanged)

public:
    static constexpr int visibilityPollIntervalMs = 2000;
    static inline const QString loginItemErrorPrefix = QStringLiteral("Could not update Open at login: ");
    static inline const QString guardOnWhenSharingKey = SharingPolicy::guardOnWhenSharingKey;

    VelmoraService(AppGroupStore& store, WindowGuardService& windowGuard, AutostartEntry& loginItem,
                   MainThreadScheduler& scheduler, QObject* parent = nullptr);
    ~VelmoraService() override;

    bool guardEnabled() const override { return guardEnabled_; }
    QStringList guardedBundleIDs() const override { return guardedBundleIDs_; }
    bool isGuardActive() const { return isGuardActive_; }
    int visibleGuardedCount() const { return visibleGuardedCount_; }
    bool appQuitProtectionEnabled() const { return appQuitProtectionEnabled_; }
    bool enableGuardOnLaunch() const { return enableGuardOnLaunch_; }
    bool launchAtLogin() const { return launchAtLogin_.launchAtLogin(); }
    bool launchAtLoginRequiresApproval() const { return launchAtLogin_.requiresApproval(); }
    const std::optional<QString>& lastError() const { return lastError_; }
    QString lastErrorText() const { return lastError_.value_or(QString()); }
    bool hasLastError() const { return lastError_.has_value(); }
    bool showDisableConfirmation() const { return showDisableConfirmation_; }
    bool canHideWindows() const { return hiding_.canHideWindows(); }
    QString cannotHideReason() const { return hiding_.cannotHideReason(); }
    HidingSetup hidingSetup() const { return hiding_.hidingSetup(); }
    bool hidingSetupFailed() const { return hiding_.hidingSetupFailed(); }
    QString settingsProblem() const { return settingsProblem_; }
    bool isSharing() const { return sharing_.isSharing(); }
    bool guardOnWhenSharing() const { return sharing_.guardOnWhenSharing(); }
    // What the desktop lets us see of shares; None without a detector.
    ShareDetector::Coverage sharingCoverage() const { return sharing_.coverage(); }
    bool hideGuardedBanners() const { return banners_.hideGuardedBanners(); }
    // How this desktop can hold banners back (Unavailable without a banner hold).
    BannerHold::Form bannerHoldForm() const { return banners_.form(); }
    // Why banners are not held although the hold is wanted (told by bannerHoldFormChanged too).
    BannerHold::Problem bannerHoldProblem() const { return banners_.problem(); }

    // The desktop's banner hold, driven from here by the Guard, the list and the setting; set
    // before start(). Null: banners are left alone.
    void setBannerHold(BannerHold* hold);

    // True while the two-second poll is scheduled.
    bool isVisibilityTimerRunning() const { return visibilityTimer_ != nullptr; }

    // Views write this one directly: the disable-guard sheet is shown while it is true.
    void setShowDisableConfirmation(bool show);

    void start();
    void refreshLaunchAtLoginStatus();
    void setGuardEnabled(bool on);
    void setAppQuitProtectionEnabled(bool on);
    void setEnableGuardOnLaunch(bool on);
    void setLaunchAtLogin(bool on);
    void setHideGuardedBanners(bool on);
    void addGuardedBundleID(const QString& desktopId);
    void removeGuardedBundleID(const QString& desktopId);
    void prepForRecording();
    // Takes the Install step the desktop offers (hidingSetup is Install); once windows can be
    // hidden, a Guard that is on takes hold at once.
    void installHidingSupport();
    // Asks the desktop again whether windows can be hidden (the user may have switched our
    // desktop piece on or off elsewhere); a Guard that is on takes hold once they can.
    void refreshHidingSupport();

    // Shares starting and ending come from here from now on (nullptr: from nowhere).
    void attachShareDetector(ShareDetector* detector);
    void setGuardOnWhenSharing(bool on);

signals:
    void guardEnabledChanged(bool value);
    void guardedBundleIDsChanged(const QStringList& value);
    void isGuardActiveChanged(bool value);
    void visibleGuardedCountChanged(int value);
    void appQuitProtectionEnabledChanged(bool value);
    void enableGuardOnLaunchChanged(bool value);
    void launchAtLoginChanged(bool value);
    void launchAtLoginRequiresApprovalChanged(bool value);
    void lastErrorChanged();
    void showDisableConfirmationChanged(bool value);
    void canHideWindowsChanged(bool value);
    void cannotHideReasonChanged(const QString& value);
    void hidingSetupChanged(HidingSetup value);
    void hidingSetupFailedChanged(bool value);
    void settingsProblemChanged(const QString& value);
    void isSharingChanged(bool value);
    void guardOnWhenSharingChanged(bool value);
    void sharingCoverageChanged();
    void hideGuardedBannersChanged(bool value);
    void bannerHoldFormChanged();

private:
    // The Guard's switch, by whoever: the user's paths (setGuardEnabled) and a share's.
    void switchGuard(bool on);
    void applyGuard(bool on, bool hideNow);
    void startVisibilityTimer();
    void stopVisibilityTimer();
    void visibilityTick();
    void updateVisibleGuardedCount();
    void recountSoon();
    void replaceGuardedBundleIDs(const QStringList& list);
    void refreshSettingsProblem();

    // Load the stored record afresh, change one field, save it: fields this process does not
    // own pass through unchanged. False, with lastError set and nothing saved, when the changed
    // record would be too large to be read back: the caller then leaves its state as it was.
    bool persist(const std::function<void(SharedState&)>& change);
    static QString tooLargeMessage();

    void assignGuardEnabled(bool value);
    void assignGuardedBundleIDs(const QStringList& value);
    void assignIsGuardActive(bool value);
    void assignVisibleGuardedCount(int value);
    void assignAppQuitProtectionEnabled(bool value);
    void assignEnableGuardOnLaunch(bool value);
    void assignLastError(const std::optional<QString>& value);

    bool guardEnabled_ = false;
    QStringList guardedBundleIDs_;
    bool isGuardActive_ = false;
    int visibleGuardedCount_ = 0;
    bool appQuitProtectionEnabled_ = false;
    bool enableGuardOnLaunch_ = false;
    std::optional<QString> lastError_;
    bool showDisableConfirmation_ = false;
    QString settingsProblem_;
    bool recountPosted_ = false;
    AppGroupStore& store_;
    WindowGuardService& windowGuard_;
    MainThreadScheduler& scheduler_;
    std::unique_ptr<MainThreadScheduler::RepeatingTimer> visibilityTimer_;
    HidingSupport hiding_;
    LaunchAtLogin launchAtLogin_;
    GuardedBannerHold banners_;
    SharingPolicy sharing_;
};
