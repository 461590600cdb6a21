#include "views/ContentView.h"

#include "catalog/ApplicationCatalog.h"
#include "guard/VelmoraService.h"
#include "theme/Theme.h"
#include "views/AppQuitProtectionConfirmationSheet.h"
#include "views/AppSelectionView.h"
#include "views/DisableGuardConfirmationSheet.h"
#include "views/ErrorBanner.h"
#include "views/FooterBar.h"
#include "views/GuardStatusHeader.h"
#include "views/GuardedAppsListView.h"
#include "views/HidingSetupBanner.h"
#include "views/SheetHost.h"

#include <QFrame>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The settings popover: a frameless popup over the content, anchored to its top trailing
// corner. Closing it (a click outside, Escape) reports through onClosed.
class Popover : public QFrame {
public:
    std::function<void()> onClosed;

    Popover(QWidget* content, QWidget* anchor) : QFrame(anchor, Qt::Popup | Qt::FramelessWindowHint) {
        setAttribute(Qt::WA_TranslucentBackground);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::border(), 1));
        painter.setBrush(Theme::surface());
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
    void hideEvent(QHideEvent* event) override {
        QFrame::hideEvent(event);
        if (onClosed)
            onClosed();
    }
};

} // namespace

ContentView::ContentView(VelmoraService& service, const ApplicationFolders& folders, QWidget* parent)
    : QWidget(parent), service_(service), folders_(folders), entryReader_(new EntryFileReader(folders, this)) {
    setMinimumSize(360, 480);
    setAccessibleName(QStringLiteral("Velmora"));

    header_ = new GuardStatusHeader(this);
    setupBanner_ = new HidingSetupBanner(this);
    banner_ = new ErrorBanner(this);
    list_ = new GuardedAppsListView(true, this);
    footer_ = new FooterBar(service_.guardEnabled(), this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header_);
    column->addWidget(setupBanner_);
    column->addWidget(banner_);
    column->addWidget(list_, 1);
    column->addWidget(footer_);

    list_->onRemove = [this](const QString& id) { service_.removeGuardedBundleID(id); };
    list_->onAddFromDrop = [this](const QUrl& url) { addFromDrop(url); };
    footer_->onAddApplication = [this] { setShowAppPicker(true); };
    footer_->onPrepForRecording = [this] { service_.prepForRecording(); };
    footer_->onToggleGuard = [this](bool on) { toggleGuardRequested(on); };
    setupBanner_->onInstall = [this] { service_.installHidingSupport(); };

    connect(&service_, &VelmoraService::guardEnabledChanged, this, [this] {
        updateHeader();
        updateFooter();
    });
    connect(&service_, &VelmoraService::isGuardActiveChanged, this, [this] { updateHeader(); });
    connect(&service_, &VelmoraService::visibleGuardedCountChanged, this, [this] { updateHeader(); });
    connect(&service_, &VelmoraService::canHideWindowsChanged, this, [this] {
        updateHeader();
        updateSetupBanner();
    });
    connect(&service_, &VelmoraService::cannotHideReasonChanged, this, [this] {
        updateHeader();
        updateSetupBanner();
    });
    connect(&service_, &VelmoraService::hidingSetupChanged, this, [this] {
        updateHeader();
        updateSetupBanner();
    });
    connect(&service_, &VelmoraService::hidingSetupFailedChanged, this, [this] { updateSetupBanner(); });
    connect(&service_, &VelmoraService::guardedBundleIDsChanged, this, [this] {
        updateHeader();
        updateList();
    });
    connect(&service_, &VelmoraService::lastErrorChanged, this, [this] { updateBanner(); });
    connect(&service_, &VelmoraService::settingsProblemChanged, this, [this] { updateBanner(); });
    connect(&service_, &VelmoraService::showDisableConfirmationChanged, this, [this] { syncSheets(); });

    updateHeader();
    updateSetupBanner();
    updateBanner();
    updateList();
    updateFooter();
    syncSheets();
}

ContentView::~ContentView() = default;

QList<AppModel> ContentView::guardedApps() const { return catalog_.resolve(service_.guardedBundleIDs()); }

void ContentView::setCatalog(ApplicationCatalog catalog) {
    catalog_ = std::move(catalog);
    updateList();
}

void ContentView::updateHeader() {
    // Where the user can do something about it, the banner below gives the reason beside the
    // step; the header names the state only.
    const QString reason = service_.hidingSetup() == HidingSetup::None
                               ? GuardStatusTexts::cannotHideReason(service_.cannotHideReason())
                               : QString();
    header_->setState(service_.isGuardActive(), service_.guardEnabled(), int(service_.guardedBundleIDs().size()),
                      service_.visibleGuardedCount(), service_.canHideWindows(), reason);
}

void ContentView::updateSetupBanner() {
    const HidingSetup setup = service_.canHideWindows() ? HidingSetup::None : service_.hidingSetup();
    setupBanner_->setState(service_.cannotHideReason(), setup, service_.hidingSetupFailed());
}

void ContentView::updateBanner() {
    // The last action's error first; otherwise what the user must know about the saved settings.
    const QString text = service_.hasLastError() ? service_.lastErrorText() : service_.settingsProblem();
    banner_->setText(text);
    banner_->setAccessibleDescription(text);
    // No banner and no gap while there is no error.
    banner_->setVisible(!text.isEmpty());
}

void ContentView::updateList() { list_->setApps(guardedApps()); }

void ContentView::updateFooter() { footer_->setGuardEnabled(service_.guardEnabled()); }

void ContentView::toggleGuardRequested(bool on) {
    if (on) {
        if (!service_.guardEnabled())
            service_.setGuardEnabled(true);
    } else if (service_.guardEnabled()) {
        // Turning the Guard off waits for the confirmation sheet.
        service_.setShowDisableConfirmation(true);
    }
}

void ContentView::addFromDrop(const QUrl& url) {
    // The dropped file is read on a worker thread: it may be anywhere, on any file system.
    entryReader_->read(url, catalog_.icons(), [this](std::optional<AppModel> dropped) {
        if (!dropped || dropped->id.isEmpty())
            return;
        // An entry the scan does not know joins the window's catalog, so its row has its name.
        catalog_.add(*dropped);
        service_.addGuardedBundleID(dropped->id);
        updateList();
    });
}

// --- presentations ---

void ContentView::setShowAppPicker(bool show) {
    if (show == showAppPicker_)
        return;
    showAppPicker_ = show;
    emit showAppPickerChanged(show);
    syncSheets();
}

void ContentView::setShowSettings(bool show) {
    if (show == showSettings_)
        return;
    showSettings_ = show;
    emit showSettingsChanged(show);
    syncPopover();
}

void ContentView::setShowAppQuitProtectionConfirmation(bool show) {
    if (show == showAppQuitProtectionConfirmation_)
        return;
    showAppQuitProtectionConfirmation_ = show;
    emit showAppQuitProtectionConfirmationChanged(show);
    syncSheets();
}

void ContentView::setShowOneTimeTip(bool show) {
    if (show == showOneTimeTip_)
        return;
    showOneTimeTip_ = show;
    emit showOneTimeTipChanged(show);
    syncSheets();
}

void ContentView::appQuitProtectionChangeRequested(bool on) {
    if (on) {
        setShowSettings(false);
        setShowAppQuitProtectionConfirmation(true);
    } else {
        service_.setAppQuitProtectionEnabled(false);
    }
}

void ContentView::enableGuardOnLaunchChangeRequested(bool on) { service_.setEnableGuardOnLaunch(on); }
void ContentView::launchAtLoginChangeRequested(bool on) { service_.setLaunchAtLogin(on); }

void ContentView::oneTimeTipRequested() {
    setShowSettings(false);
    setShowOneTimeTip(true);
}

void ContentView::syncSheets() {
    const auto sync = [this](QPointer<SheetHost>& host, bool shown, SheetHost::Fit fit,
                             const std::function<QWidget*()>& make, const std::function<void()>& onEscape) {
        if (shown && !host) {
            QWidget* sheet = make();
            if (!sheet)
                return;
            host = SheetHost::present(this, sheet, fit);
            host->onEscape = onEscape;
        } else if (!shown && host) {
            host->dismiss();
            host = nullptr;
        }
    };
    sync(disableSheet_, service_.showDisableConfirmation(), SheetHost::Fit::Card,
         [this]() -> QWidget* {
             return new DisableGuardConfirmationSheet([this] { service_.setShowDisableConfirmation(false); },
                                                      [this] { service_.setGuardEnabled(false); });
         },
         [this] { service_.setShowDisableConfirmation(false); });
    sync(quitProtectionSheet_, showAppQuitProtectionConfirmation_, SheetHost::Fit::Card,
         [this]() -> QWidget* {
             return new AppQuitProtectionConfirmationSheet([this] { setShowAppQuitProtectionConfirmation(false); },
                                                           [this] {
                                                               service_.setAppQuitProtectionEnabled(true);
                                                               setShowAppQuitProtectionConfirmation(false);
                                                           });
         },
         [this] { setShowAppQuitProtectionConfirmation(false); });
    sync(tipSheet_, showOneTimeTip_ && bool(makeTipSheet_), SheetHost::Fit::Card,
         [this]() -> QWidget* { return makeTipSheet_([this] { setShowOneTimeTip(false); }); },
         [this] { setShowOneTimeTip(false); });
    sync(pickerSheet_, showAppPicker_, SheetHost::Fit::Fill,
         [this]() -> QWidget* {
             auto* picker = new AppSelectionView(service_, folders_, catalog_.listed());
             picker->dismiss = [this] { setShowAppPicker(false); };
             return picker;
         },
         [this] { setShowAppPicker(false); });
}

void ContentView::syncPopover() {
    if (showSettings_ && !popover_ && makeSettingsPopover_) {
        QWidget* content = makeSettingsPopover_();
        if (!content)
            return;
        auto* popover = new Popover(content, this);
        popover->setAttribute(Qt::WA_DeleteOnClose);
        popover->onClosed = [this] { setShowSettings(false); };
        popover->adjustSize();
        // Anchored to the content's bounds: under the gear, its trailing edge 12 in.
        const QPoint topRight = mapToGlobal(QPoint(width() - 12, 12 + (settingsButton_ ? settingsButton_->height() + 6 : 0)));
        popover->move(topRight.x() - popover->width(), topRight.y());
        popover_ = popover;
        popover->show();
    } else if (!showSettings_ && popover_) {
        QWidget* p = popover_;
        popover_ = nullptr;
        static_cast<Popover*>(p)->onClosed = nullptr;
        p->close();
    }
}

void ContentView::setSettingsButton(QWidget* button) {
    delete settingsButton_;
    settingsButton_ = button;
    if (!button)
        return;
    button->setParent(this);
    button->show();
    button->raise();
    placeSettingsButton();
    // Sheets already up stay above the button.
    for (SheetHost* host : {disableSheet_.data(), quitProtectionSheet_.data(), tipSheet_.data(), pickerSheet_.data()})
        if (host)
            host->raise();
}

void ContentView::setSettingsPopoverFactory(std::function<QWidget*()> make) { makeSettingsPopover_ = std::move(make); }

void ContentView::setOneTimeTipSheetFactory(std::function<QWidget*(std::function<void()>)> make) {
    makeTipSheet_ = std::move(make);
    syncSheets();
}

void ContentView::placeSettingsButton() {
    if (!settingsButton_)
        return;
    settingsButton_->adjustSize();
    settingsButton_->move(width() - 18 - settingsButton_->width(), 12);
}

void ContentView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeSettingsButton();
}

void ContentView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::background());
}
