#include "views/ContentView.h"

#include "catalog/ApplicationCatalog.h"
#include "guard/VelmoraService.h"
#include "theme/Theme.h"
#include "views/Accessibility.h"
#include "views/AppQuitProtectionConfirmationSheet.h"
#include "views/AppSelectionView.h"
#include "views/BannerHoldSetting.h"
#include "views/DisableGuardConfirmationSheet.h"
#include "views/ErrorBanner.h"
#include "views/FooterBar.h"
#include "views/GuardStatusHeader.h"
#include "views/GuardedAppsListView.h"
#include "views/HidingSetupBanner.h"
#include "views/SheetHost.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The settings popover's frame: an opaque rounded panel drawn on the window itself (so it needs
// no compositor and is always in the window's accessibility tree), holding the panel in a
// scroll area. It is as tall as the panel but never taller than the presenter allows (its
// maximum height); then the panel scrolls, and the focused control is scrolled into view.
class PopoverFrame : public QWidget {
public:
    explicit PopoverFrame(QWidget* panel) : scroll_(new QScrollArea(this)) {
        // The frame has no Q_OBJECT of its own, so the fallback name is translated in
        // ContentView's context.
        setAccessibleName(panel->accessibleName().isEmpty() ? ContentView::tr("Settings") : panel->accessibleName());
        scroll_->setFrameShape(QFrame::NoFrame);
        // The scroll area and its bar refuse focus, so Tab goes to the panel's controls and does
        // not stop on the frame around them.
        scroll_->setFocusPolicy(Qt::NoFocus);
        scroll_->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Lets the panel follow the viewport's size; otherwise it would keep its own size when the
        // frame is placed again.
        scroll_->setWidgetResizable(true);
        scroll_->setWidget(panel);
        // setWidget fills the panel's rectangle; the panel draws its own rounded background.
        panel->setAutoFillBackground(false);
        // These calls must stay after setWidget, which turns the panel's background fill on. With
        // the viewport clear as well, the rounded surface from paintEvent shows through, corners
        // included.
        scroll_->viewport()->setAutoFillBackground(false);
        scroll_->setAutoFillBackground(false);
        scroll_->verticalScrollBar()->setStyleSheet(QStringLiteral(
            "QScrollBar:vertical { background: transparent; width: 10px; margin: 4px 2px 4px 0; }"
            "QScrollBar::handle:vertical { background: rgba(255,255,255,0.22); border-radius: 3px; min-height: 24px; }"
            "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
            "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(border, border, border, border);
        layout->addWidget(scroll_);
        // Lets eventFilter see the panel's layout requests, which would otherwise stop at the
        // scroll area.
        panel->installEventFilter(this);
        // The signal covers the whole application, so focus changes outside the panel are filtered
        // out; now is null when focus leaves every widget. The frame is the connection's context,
        // so the connection ends with it. The 16 keeps some space above and below the control in
        // view.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && scroll_->widget() && scroll_->widget()->isAncestorOf(now))
                scroll_->ensureWidgetVisible(now, 0, 16);
        });
    }

    QSize sizeHint() const override {
        QWidget* content = scroll_->widget();
        // A fixed width (the panel's 320) is its minimum, which may exceed its layout's hint.
        QSize panel = content ? content->sizeHint().expandedTo(content->minimumSize()) : QSize();
        // A panel whose height depends on its width is asked again at the width settled above,
        // since wrapped text may need fewer lines there.
        if (content && content->hasHeightForWidth())
            panel.setHeight(content->heightForWidth(panel.width()));
        // With a maximum height of 500, 498 is left inside the border. A panel 400 tall gives a
        // frame of 402 and no bar; one 700 tall scrolls in a frame of 500. Where no maximum is
        // set, Qt's default is so large that the panel does not scroll.
        const int available = maximumHeight() - 2 * border;
        const bool scrolls = panel.height() > available;
        // The bar's width is added to the panel's, so the controls are not squeezed when it
        // appears.
        const int bar = scrolls ? scroll_->verticalScrollBar()->sizeHint().width() : 0;
        return {panel.width() + bar + 2 * border, qMin(panel.height(), available) + 2 * border};
    }

    QScrollArea* scrollArea() const { return scroll_; }

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        // Focus starts on the panel's first control, as in a sheet.
        QWidget* panel = scroll_->widget();
        for (QWidget* w = panel ? panel->nextInFocusChain() : nullptr; w && w != panel; w = w->nextInFocusChain()) {
            if (panel->isAncestorOf(w) && w->isVisibleTo(panel) && w->isEnabled()
                && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The panel grew or shrank (the approval note): the presenter places the frame again.
        if (watched == scroll_->widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::border(), 1));
        painter.setBrush(Theme::surface());
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }

private:
    // Room for the outline: the layout margin and sizeHint both count it, so the scroll area does
    // not cover the line.
    static constexpr int border = 1;
    QScrollArea* scroll_;
};

}  // namespace

ContentView::ContentView(VelmoraService& service, const ApplicationFolders& folders, QWidget* parent)
    : QWidget(parent), service_(service), folders_(folders), entryReader_(new EntryFileReader(folders, this)) {
    setMinimumSize(360, 480);
    setAccessibleName(QStringLiteral("Velmora"));
    // While a sheet or the popover is up, screen readers reach only that.
    Accessibility::makeSheetContainer(this);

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
    connect(&service_, &VelmoraService::isSharingChanged, this, [this] { updateHeader(); });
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
    connect(&service_, &VelmoraService::bannerHoldFormChanged, this, [this] { updateBanner(); });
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
                      service_.visibleGuardedCount(), service_.canHideWindows(), reason, service_.isSharing());
}

void ContentView::updateSetupBanner() {
    // While windows can be hidden, the banner is told there is no setup step, whatever hidingSetup
    // still says.
    const HidingSetup setup = service_.canHideWindows() ? HidingSetup::None : service_.hidingSetup();
    setupBanner_->setState(service_.cannotHideReason(), setup, service_.hidingSetupFailed());
}

void ContentView::updateBanner() {
    // The last action's error first; otherwise what the user must know about the saved settings,
    // then banners the Guard should hold and does not.
    QString text = service_.hasLastError() ? service_.lastErrorText() : service_.settingsProblem();
    if (text.isEmpty())
        text = BannerHoldSetting::problemNote(service_.bannerHoldProblem());
    banner_->setText(text);
    banner_->setAccessibleDescription(text);
    // No banner and no gap while there is no error.
    banner_->setVisible(!text.isEmpty());
}

void ContentView::updateList() { list_->setApps(guardedApps()); }

void ContentView::updateFooter() { footer_->setGuardEnabled(service_.guardEnabled()); }

// Requests that match the current state do nothing. Turning off merely raises the service's flag;
// its change signal runs syncSheets, which shows the sheet, and the Guard goes off if the user
// confirms there.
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
        // No entry, or one without an identifier, ends the drop with nothing changed.
        if (!dropped || dropped->id.isEmpty())
            return;
        // An entry the scan does not know joins the window's catalog, so its row has its name.
        catalog_.add(*dropped);
        // The catalog must have the entry first: the service's change signal runs updateList,
        // which looks the name up there.
        service_.addGuardedBundleID(dropped->id);
        // Redraws the row with its name even if the service announces no change.
        updateList();
    });
}

// --- presentations ---

void ContentView::setShowAppPicker(bool show) {
    // The early return lets a sheet's button and Escape both clear the flag without a second
    // signal.
    if (show == showAppPicker_)
        return;
    // Stored before the signal, so a listener reading the flag sees the new value. If a listener
    // sets it back, syncSheets works from the flag as it then stands.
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
        // The popover closes first so that the two overlays do not overlap. Protection itself is
        // switched on by the sheet's confirm callback; switching it off needs no confirmation.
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
    sync(
        disableSheet_, service_.showDisableConfirmation(), SheetHost::Fit::Card,
        [this]() -> QWidget* {
            return new DisableGuardConfirmationSheet([this] { service_.setShowDisableConfirmation(false); },
                                                     [this] { service_.setGuardEnabled(false); });
        },
        [this] { service_.setShowDisableConfirmation(false); });
    sync(
        quitProtectionSheet_, showAppQuitProtectionConfirmation_, SheetHost::Fit::Card,
        [this]() -> QWidget* {
            return new AppQuitProtectionConfirmationSheet([this] { setShowAppQuitProtectionConfirmation(false); },
                                                          [this] {
                                                              service_.setAppQuitProtectionEnabled(true);
                                                              setShowAppQuitProtectionConfirmation(false);
                                                          });
        },
        [this] { setShowAppQuitProtectionConfirmation(false); });
    sync(
        tipSheet_, showOneTimeTip_ && bool(makeTipSheet_), SheetHost::Fit::Card,
        [this]() -> QWidget* { return makeTipSheet_([this] { setShowOneTimeTip(false); }); },
        [this] { setShowOneTimeTip(false); });
    sync(
        pickerSheet_, showAppPicker_, SheetHost::Fit::Fill,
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
        // Anchored to the content's bounds: under the gear, its trailing edge 12 in; it never
        // reaches past the window, so it stays on screen with it.
        auto* host = SheetHost::present(this, new PopoverFrame(content), SheetHost::Fit::Popover, [this] {
            // A function rather than a fixed point, so each call uses the current sizes. With a
            // gear 28 tall, the popover starts at 12 + 28 + 6 = 46; without one, at 12.
            const int below = 12 + (settingsButton_ ? settingsButton_->height() + 6 : 0);
            return QPoint(width() - 12, below);
        });
        host->onEscape = [this] { setShowSettings(false); };
        popover_ = host;
    } else if (!showSettings_ && popover_) {
        // The cast holds because syncPopover is where popover_ is set, and it stores a SheetHost.
        auto* host = static_cast<SheetHost*>(popover_.data());
        popover_ = nullptr;
        // Pointer and callback are cleared before dismissing, so nothing that dismiss sets off
        // finds the popover still open, and a late Escape on the old overlay cannot close a newer
        // one.
        host->onEscape = nullptr;
        host->dismiss();
    }
}

void ContentView::setSettingsButton(QWidget* button) {
    delete settingsButton_;
    settingsButton_ = button;
    if (!button)
        return;
    button->setParent(this);
    // Needed after setParent, which hides a widget; raise then lifts it above the column's views.
    button->show();
    button->raise();
    placeSettingsButton();
    // Sheets already up stay above the button.
    for (SheetHost* host : {static_cast<SheetHost*>(popover_.data()), disableSheet_.data(), quitProtectionSheet_.data(),
                            tipSheet_.data(), pickerSheet_.data()})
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
    // Measured from the right edge, so it must be redone on every resize. At a width of 380, a
    // button 28 wide goes to 380 - 18 - 28 = 334.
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
