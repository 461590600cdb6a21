/*
 * Declares the settings panel as a view with one way in and one way out: a full set of values
 * enters through the constructor or setValues, and requests leave through callbacks. The owner
 * applies a request wherever the setting lives and then passes a fresh set back, which is what
 * moves the switch. Callbacks other than openURL start empty, and an empty one drops its request.
 */
#pragma once

#include "platform/BannerHold.h"
#include "platform/ShareDetector.h"
#include "support/SupportConfig.h"
#include "support/UrlOpener.h"

#include <QWidget>
#include <functional>

class BannerHoldSetting;
class QLabel;
class SharingSettingsRow;
class SwitchControl;

// The settings panel. It owns no setting: it shows the values it is given and reports each
// requested change through its callbacks; its switches move only when new values arrive.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    // One complete snapshot of what the panel shows. setValues replaces all of it, so a field left
    // out of a new snapshot falls back to its default here rather than keeping its former value.
    struct Values {
        // The first four fields are also filled by position in brace initialisation, and all four
        // are bool, so a changed order would still compile and swap settings silently.
        bool enableGuardOnLaunch = false;
        bool launchAtLogin = false;
        bool launchAtLoginRequiresApproval = false;
        bool appQuitProtectionEnabled = false;
        bool hideGuardedBanners = true;
        BannerHold::Form bannerHoldForm = BannerHold::Form::Unknown;
        BannerHold::Problem bannerHoldProblem = BannerHold::Problem::None;
        bool guardOnWhenSharing = true;
        ShareDetector::Coverage sharingCoverage = ShareDetector::Coverage::Unknown;
        // Compares field by field; a field added above is included automatically.
        friend bool operator==(const Values&, const Values&) = default;
    };

    explicit SettingsView(const Values& values, QWidget* parent = nullptr,
                          const SupportConfig& config = SupportConfig::standard());

    std::function<void(bool)> onAppQuitProtectionChange;
    std::function<void()> onShowOneTimeTip;
    std::function<void(bool)> onEnableGuardOnLaunchChange;
    std::function<void(bool)> onLaunchAtLoginChange;
    std::function<void(bool)> onGuardOnWhenSharingChange;
    std::function<void(bool)> onHideGuardedBannersChange;
    // Starts with a working opener, so links function without any wiring; assign another to
    // redirect them.
    UrlOpener openURL = desktopUrlOpener();

    // Shows new values, as a panel built afresh from them would.
    void setValues(const Values& values);
    const Values& values() const { return values_; }

    // The maker's privacy policy page.
    static QUrl privacyPolicyURL(const SupportConfig& config);

    SwitchControl* enableGuardOnLaunchSwitch() const { return onLaunch_; }
    SwitchControl* launchAtLoginSwitch() const { return atLogin_; }
    SwitchControl* appQuitProtectionSwitch() const { return quitProtection_; }
    BannerHoldSetting* bannerHoldSetting() const { return bannerHold_; }
    QLabel* approvalNote() const { return approvalNote_; }
    SharingSettingsRow* sharingRow() const { return sharing_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Values values_;
    // Worked out once from the config given at construction; setValues does not touch it.
    QUrl privacyURL_;
    // These pointers refer to widgets inside the panel's child tree. Qt deletes them with the
    // panel, so callers of the accessors must not delete them or keep them longer.
    SwitchControl* onLaunch_;
    SwitchControl* atLogin_;
    SwitchControl* quitProtection_;
    SharingSettingsRow* sharing_;
    BannerHoldSetting* bannerHold_;
    QLabel* approvalNote_;
};
