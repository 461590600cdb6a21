/*
 * Connects the settings interface to the service by giving the content view a button and two
 * factories. The panel is built when its factory runs, starts from the service's values at that
 * moment and rereads them on each connected change signal. Requests go either to the content view
 * or straight to the service, and the visible switch follows once the service reports the change.
 */
#include "views/SettingsWiring.h"

#include "guard/VelmoraService.h"
#include "support/OneTimeTipWindowCard.h"
#include "views/ContentView.h"
#include "views/SettingsMenuButton.h"
#include "views/SettingsView.h"

namespace {

// Reads a full snapshot each time, so a refresh needs no knowledge of which setting changed. The
// braces fill the first four fields in declaration order; the others are assigned by name.
SettingsView::Values valuesOf(const VelmoraService& service) {
    SettingsView::Values values{service.enableGuardOnLaunch(), service.launchAtLogin(),
                                service.launchAtLoginRequiresApproval(), service.appQuitProtectionEnabled()};
    values.hideGuardedBanners = service.hideGuardedBanners();
    values.bannerHoldForm = service.bannerHoldForm();
    values.bannerHoldProblem = service.bannerHoldProblem();
    values.guardOnWhenSharing = service.guardOnWhenSharing();
    values.sharingCoverage = service.sharingCoverage();
    return values;
}

}  // namespace

void wireSettings(ContentView& content, VelmoraService& service, UrlOpener openURL, const SupportConfig& config) {
    // The lambdas copy this pointer, so they don't depend on the reference parameter once the
    // function has returned; the content view itself must still exist when they run.
    ContentView* view = &content;
    content.setSettingsButton(new SettingsMenuButton([view] { view->setShowSettings(true); }));

    // The opener and the config are captured by value because the factory can run long after this
    // call. The service is captured by reference and has to outlive both the factory and the
    // panels it makes.
    content.setSettingsPopoverFactory([view, &service, openURL, config]() -> QWidget* {
        auto* panel = new SettingsView(valuesOf(service), nullptr, config);
        panel->openURL = openURL;
        // Quit protection, the tip and the two start-up settings are passed to the content view,
        // which decides what follows; the banner and sharing settings below are set on the service
        // directly.
        panel->onAppQuitProtectionChange = [view](bool on) { view->appQuitProtectionChangeRequested(on); };
        panel->onShowOneTimeTip = [view] { view->oneTimeTipRequested(); };
        panel->onEnableGuardOnLaunchChange = [view](bool on) { view->enableGuardOnLaunchChangeRequested(on); };
        panel->onLaunchAtLoginChange = [view](bool on) { view->launchAtLoginChangeRequested(on); };
        panel->onHideGuardedBannersChange = [&service](bool on) { service.setHideGuardedBanners(on); };
        panel->onGuardOnWhenSharingChange = [&service](bool on) { service.setGuardOnWhenSharing(on); };
        // The switches follow the service while the panel is open.
        const auto refresh = [panel, &service] { panel->setValues(valuesOf(service)); };
        // The panel is the context object of each connection, so Qt drops them when it is
        // destroyed and refresh cannot run with a dangling panel pointer.
        QObject::connect(&service, &VelmoraService::enableGuardOnLaunchChanged, panel, refresh);
        QObject::connect(&service, &VelmoraService::launchAtLoginChanged, panel, refresh);
        QObject::connect(&service, &VelmoraService::launchAtLoginRequiresApprovalChanged, panel, refresh);
        QObject::connect(&service, &VelmoraService::appQuitProtectionEnabledChanged, panel, refresh);
        QObject::connect(&service, &VelmoraService::hideGuardedBannersChanged, panel, refresh);
        QObject::connect(&service, &VelmoraService::bannerHoldFormChanged, panel, refresh);
        QObject::connect(&service, &VelmoraService::guardOnWhenSharingChanged, panel, refresh);
        QObject::connect(&service, &VelmoraService::sharingCoverageChanged, panel, refresh);
        return panel;
    });

    // The sheet's closing function comes from whoever calls the factory and is moved into the
    // card, which then holds the means to close itself.
    content.setOneTimeTipSheetFactory([openURL, config](std::function<void()> dismiss) -> QWidget* {
        auto* card = new OneTimeTipWindowCard(nullptr, config, openURL);
        card->dismiss = std::move(dismiss);
        return card;
    });
}
