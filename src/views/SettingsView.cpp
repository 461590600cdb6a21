/*
 * Lays out the settings panel as one vertical stack and passes messages both ways between its
 * controls and its owner. A request from a control runs through a small lambda to the matching
 * callback of the panel, and no value changes here as a result. New values come in through
 * setValues, which hands them to the controls. The constructor takes the same route for the
 * initial values, once all controls exist.
 */
#include "views/SettingsView.h"

#include "theme/Theme.h"
#include "views/BannerHoldSetting.h"
#include "views/PlainRowButton.h"
#include "views/SettingsSwitch.h"
#include "views/SharingSettingsRow.h"
#include "views/VelmoraTipJarSettingsSection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The first platform's wording of the approval note keeps its own entry so translations of both
// stay together; on Linux the login item waits in the session's startup-applications settings.
[[maybe_unused]] const char* const approvalNoteLoginItems =
    QT_TRANSLATE_NOOP("SettingsView", "Approve Velmora in System Settings → General → Login Items.");
// The macro only marks the text for translation under the SettingsView context and leaves the
// literal unchanged; the lookup happens when the constructor passes it to tr(), which uses the
// same context.
const char* const approvalNoteStartupApplications =
    QT_TRANSLATE_NOOP("SettingsView", "Approve Velmora in your session's Startup Applications settings.");

QLabel* textLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setWordWrap(true);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    return label;
}

// A plain QWidget paints no line of its own, so the divider is a widget 1 high whose background is
// filled with the border colour through the Window role.
QWidget* divider(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, Theme::border());
    line->setPalette(p);
    return line;
}

}  // namespace

QUrl SettingsView::privacyPolicyURL(const SupportConfig& config) {
    // Works on a copy of the maker's address and replaces its whole path; scheme and host stay, so
    // a site path of /about would give way to /velmora/privacy.
    QUrl url = config.makerSite;
    url.setPath(QStringLiteral("/velmora/privacy"));
    return url;
}

SettingsView::SettingsView(const Values& values, QWidget* parent, const SupportConfig& config)
    : QWidget(parent), privacyURL_(privacyPolicyURL(config)) {
    // With margins of 16 on both sides, the rows get 320 - 32 = 288 to wrap their text in.
    setFixedWidth(320);
    setAttribute(Qt::WA_StyledBackground, false);
    setAccessibleName(tr("Settings"));

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(16);

    // 1, 2: title and the build's note.
    stack->addWidget(textLabel(tr("Settings"), Theme::font(13, QFont::DemiBold), Theme::textPrimary(), this));
    // Not passed through tr(), so this note reads the same in every language.
    auto* build = textLabel(QStringLiteral("Direct download version."), Theme::font(10), Theme::textSecondary(), this);
    build->setAccessibleName(QStringLiteral("Direct download version."));
    stack->addWidget(build);

    // 3, 4: the first two switches.
    auto* onLaunch = new SettingsSwitch(tr("Enable Velmora on launch"), tr("Turn Guard on when Velmora starts"),
                                        tr("Turns Guard on when Velmora starts"), this);
    auto* atLogin = new SettingsSwitch(tr("Open at login"), tr("Start Velmora when you log in"),
                                       tr("Starts Velmora when you log in"), this);
    // Only the inner switches are kept: the rows around them are children of the panel, need no
    // later access and are deleted with it.
    onLaunch_ = onLaunch->control();
    atLogin_ = atLogin->control();
    stack->addWidget(onLaunch);
    bannerHold_ = new BannerHoldSetting(this);
    // The lambda reads the panel's callback when the request comes, so an owner may assign it
    // after construction. An empty callback means the request is dropped and the switch keeps its
    // position.
    bannerHold_->onRequest = [this](bool on) {
        if (onHideGuardedBannersChange)
            onHideGuardedBannersChange(on);
    };
    stack->addWidget(bannerHold_);
    // A share starting turns the Guard on.
    sharing_ = new SharingSettingsRow(this);
    sharing_->onRequest = [this](bool v) {
        if (onGuardOnWhenSharingChange)
            onGuardOnWhenSharingChange(v);
    };
    stack->addWidget(sharing_);
    // Created further up, but placed here so that it stands directly above the approval note that
    // concerns it.
    stack->addWidget(atLogin);

    // 5: only while the login item waits for the user's approval.
    approvalNote_ = textLabel(tr(approvalNoteStartupApplications), Theme::font(10), Theme::accent(), this);
    stack->addWidget(approvalNote_);

    // 6 to 8: App Quit Protection between dividers.
    stack->addWidget(divider(this));
    auto* quitProtection =
        new SettingsSwitch(tr("App Quit Protection"), tr("Prevent quitting Velmora while Guard is on"),
                           tr("Blocks quitting Velmora until you turn Guard off"), this);
    quitProtection_ = quitProtection->control();
    stack->addWidget(quitProtection);
    stack->addWidget(divider(this));

    // 9: the privacy policy, opened in the default browser.
    auto* privacy = new PlainRowButton(this);
    auto* privacyRow = new QHBoxLayout(privacy);
    privacyRow->setContentsMargins(0, 0, 0, 0);
    privacyRow->addWidget(
        privacy->makeLabel(tr("Privacy Policy"), Theme::font(12, QFont::Medium), Theme::textPrimary()));
    // The stretch takes the free width and keeps the label at the leading edge, while the button
    // still spans the full row.
    privacyRow->addStretch(1);
    privacy->setAccessibleName(tr("Privacy Policy"));
    privacy->setAccessibleDescription(tr("Opens the Velmora Privacy Policy"));
    privacy->setToolTip(tr("Opens the Velmora Privacy Policy"));
    connect(privacy, &QAbstractButton::clicked, this, [this] {
        if (openURL)
            openURL(privacyURL_);
    });
    stack->addWidget(privacy);

    // 10, 11: the support section.
    stack->addWidget(divider(this));
    auto* support = new VelmoraTipJarSettingsSection(this, config);
    support->onShowOneTimeTip = [this] {
        if (onShowOneTimeTip)
            onShowOneTimeTip();
    };
    // The support section's links go through the panel's own openURL, so replacing that one opener
    // redirects them together with the privacy link.
    support->openURL = [this](const QUrl& url) {
        if (openURL)
            openURL(url);
    };
    stack->addWidget(support);

    onLaunch_->onRequest = [this](bool v) {
        if (onEnableGuardOnLaunchChange)
            onEnableGuardOnLaunchChange(v);
    };
    atLogin_->onRequest = [this](bool v) {
        if (onLaunchAtLoginChange)
            onLaunchAtLoginChange(v);
    };
    quitProtection_->onRequest = [this](bool v) {
        if (onAppQuitProtectionChange)
            onAppQuitProtectionChange(v);
    };

    // Must follow the creation of all controls, since setValues dereferences each of them without
    // a check.
    setValues(values);
}

void SettingsView::setValues(const Values& values) {
    // The whole set is stored even if nothing differs, so values() returns what was last passed
    // in.
    values_ = values;
    onLaunch_->setOn(values.enableGuardOnLaunch);
    atLogin_->setOn(values.launchAtLogin);
    quitProtection_->setOn(values.appQuitProtectionEnabled);
    bannerHold_->setValues(values.hideGuardedBanners, values.bannerHoldForm, values.bannerHoldProblem);
    sharing_->setState(values.guardOnWhenSharing, values.sharingCoverage);
    // isVisibleTo tells whether the note is shown within the panel, even while the panel itself is
    // hidden. isVisible would be false then, and a note that had to be hidden before the first
    // show would be taken for hidden already. Equal states return early and leave the layout
    // alone.
    if (approvalNote_->isVisibleTo(this) == values.launchAtLoginRequiresApproval)
        return;
    approvalNote_->setVisible(values.launchAtLoginRequiresApproval);
}

void SettingsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::surface());
    // Only the rounded shape is filled, so the corners outside the radius of 10 keep whatever lies
    // behind the panel.
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}
