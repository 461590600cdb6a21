#pragma once

#include "catalog/AppModel.h"
#include "catalog/ApplicationCatalog.h"
#include "views/SheetHost.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>

class ApplicationFolders;
class ErrorBanner;
class FooterBar;
class GuardStatusHeader;
class GuardedAppsListView;
class HidingSetupBanner;
class VelmoraService;

// The main window's content (380 × 520, at least 360 × 480): status header, error banner,
// guarded list and footer, the settings button in the top trailing corner, the settings popover
// and the window's sheets. The one place where the window's controls become service actions.
class ContentView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool showAppPicker READ showAppPicker WRITE setShowAppPicker NOTIFY showAppPickerChanged)
    Q_PROPERTY(bool showSettings READ showSettings WRITE setShowSettings NOTIFY showSettingsChanged)
    Q_PROPERTY(bool showAppQuitProtectionConfirmation READ showAppQuitProtectionConfirmation WRITE
                   setShowAppQuitProtectionConfirmation NOTIFY showAppQuitProtectionConfirmationChanged)
    Q_PROPERTY(bool showOneTimeTip READ showOneTimeTip WRITE setShowOneTimeTip NOTIFY showOneTimeTipChanged)

public:
    ContentView(VelmoraService& service, const ApplicationFolders& folders, QWidget* parent = nullptr);
    ~ContentView() override;

    QSize sizeHint() const override { return {380, 520}; }
    QSize minimumSizeHint() const override { return {360, 480}; }

    // The installed applications the window shows, as the background scan last read them; the
    // window itself never reads the application folders for its lists.
    void setCatalog(ApplicationCatalog catalog);
    const ApplicationCatalog& catalog() const { return catalog_; }
    // The listed applications, in catalog order.
    const QList<AppModel>& scannedApps() const { return catalog_.listed(); }
    // The guarded identifiers as rows, resolved against the catalog.
    QList<AppModel> guardedApps() const;

    // Presentation flags. Each sheet (and the popover) is shown while its flag is true; closing
    // it clears the flag. The disable-guard sheet follows the service's showDisableConfirmation.
    bool showAppPicker() const { return showAppPicker_; }
    bool showSettings() const { return showSettings_; }
    bool showAppQuitProtectionConfirmation() const { return showAppQuitProtectionConfirmation_; }
    bool showOneTimeTip() const { return showOneTimeTip_; }
    void setShowAppPicker(bool show);
    void setShowSettings(bool show);
    void setShowAppQuitProtectionConfirmation(bool show);
    void setShowOneTimeTip(bool show);

    // --- Hooks for the settings popover and the one-time tip sheet ---

    // Places the settings (gear) button in the top trailing corner, 12 from the top and 18 from
    // the trailing edge, over everything but the sheets. Ownership passes to the content. Its
    // tap should call setShowSettings(true).
    void setSettingsButton(QWidget* button);
    QWidget* settingsButton() const { return settingsButton_; }
    // Makes the settings popover's content each time showSettings becomes true; the content view
    // shows it in a panel over its own content, hanging from under the gear, scrolling when the
    // window is too short for it, and clears showSettings when it closes (Escape, a press
    // outside). The content's callbacks go to the settings actions below.
    void setSettingsPopoverFactory(std::function<QWidget*()> make);
    // Makes the one-time tip sheet each time showOneTimeTip becomes true; `dismiss` clears the
    // flag (the sheet closes itself through it).
    void setOneTimeTipSheetFactory(std::function<QWidget*(std::function<void()> dismiss)> make);

    // What the settings view's callbacks do.
    void appQuitProtectionChangeRequested(bool on);  // on: popover closes, confirmation sheet opens
    void enableGuardOnLaunchChangeRequested(bool on);
    void launchAtLoginChangeRequested(bool on);
    void oneTimeTipRequested();  // popover closes, tip sheet opens

    // The open overlay of a presented sheet (for tests and screenshots), or null.
    SheetHost* disableGuardSheet() const { return disableSheet_; }
    SheetHost* appQuitProtectionSheet() const { return quitProtectionSheet_; }
    SheetHost* oneTimeTipSheet() const { return tipSheet_; }
    SheetHost* appPickerSheet() const { return pickerSheet_; }
    // The popover's overlay while it is open; the panel is inside it.
    QWidget* settingsPopover() const { return popover_; }

    GuardStatusHeader* header() const { return header_; }
    ErrorBanner* errorBanner() const { return banner_; }
    HidingSetupBanner* hidingSetupBanner() const { return setupBanner_; }
    GuardedAppsListView* guardedAppsList() const { return list_; }
    FooterBar* footer() const { return footer_; }

    // The drop step: guard the application whose desktop entry is at `url`, and add it to the
    // window's catalog when that lacks it. The file is read on a worker thread; this returns at
    // once and the service hears of it when the read is done.
    void addFromDrop(const QUrl& url);

signals:
    void showAppPickerChanged(bool value);
    void showSettingsChanged(bool value);
    void showAppQuitProtectionConfirmationChanged(bool value);
    void showOneTimeTipChanged(bool value);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateHeader();
    void updateSetupBanner();
    void updateBanner();
    void updateList();
    void updateFooter();
    void syncSheets();
    void syncPopover();
    void placeSettingsButton();
    void toggleGuardRequested(bool on);

    VelmoraService& service_;
    const ApplicationFolders& folders_;
    ApplicationCatalog catalog_;
    EntryFileReader* entryReader_;
    bool showAppPicker_ = false;
    bool showSettings_ = false;
    bool showAppQuitProtectionConfirmation_ = false;
    bool showOneTimeTip_ = false;

    GuardStatusHeader* header_ = nullptr;
    HidingSetupBanner* setupBanner_ = nullptr;
    ErrorBanner* banner_ = nullptr;
    GuardedAppsListView* list_ = nullptr;
    FooterBar* footer_ = nullptr;
    QPointer<QWidget> settingsButton_;
    std::function<QWidget*()> makeSettingsPopover_;
    std::function<QWidget*(std::function<void()>)> makeTipSheet_;

    QPointer<SheetHost> disableSheet_;
    QPointer<SheetHost> quitProtectionSheet_;
    QPointer<SheetHost> tipSheet_;
    QPointer<SheetHost> pickerSheet_;
    QPointer<QWidget> popover_;
};
