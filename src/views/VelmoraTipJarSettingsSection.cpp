/*
 * Lays out the whole section once, in the constructor: a heading, a note, one row per membership
 * tier, the one-time tip row and a closing note, stacked in that order. Clicks leave through two
 * callbacks, openURL and onShowOneTimeTip, which are read when the click comes, so the owner may
 * set or replace them after construction. The opensInApp flag is fixed at construction and settles
 * both what the tip row says and what its click does.
 */
#include "views/VelmoraTipJarSettingsSection.h"

#include "support/TipPageProcess.h"
#include "support/VelmoraTipJar.h"
#include "theme/Symbols.h"
#include "theme/Theme.h"
#include "views/AccessibleRole.h"
#include "views/PlainRowButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// The palette is copied, changed in one role and set back, so the label's other colours stay as
// they were.
QLabel* wrappedText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(Theme::font(10));
    label->setWordWrap(true);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Theme::textSecondary());
    label->setPalette(p);
    return label;
}

// The sign that a row leaves the program.
QLabel* arrow(PlainRowButton* row) {
    auto* image = new QLabel(row);
    // Rounded up to whole pixels so the sign isn't cut: a box of 13.2 would give a side of 14.
    const int side = qCeil(Symbols::boxForFontSize(11));
    image->setPixmap(Symbols::icon(Symbol::ArrowUpRight, Theme::textSecondary(), QFont::DemiBold)
                         .pixmap(QSize(side, side), row->devicePixelRatioF()));
    // Without this the label would take the press, and a click on the arrow would not reach the
    // row.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    return image;
}

// A title over a subtitle, spacing 2.
QVBoxLayout* twoLines(PlainRowButton* row, const QString& title, const QString& subtitle) {
    // Made without a parent: the caller must add it to the row's own layout, which then owns it.
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(row->makeLabel(title, Theme::font(12, QFont::Medium), Theme::textPrimary()));
    lines->addWidget(row->makeLabel(subtitle, Theme::font(10), Theme::textSecondary()));
    return lines;
}

}  // namespace

// Also the constructor's default for opensInApp, so it is asked again for each section built
// without that argument.
bool VelmoraTipJarSettingsSection::tipOpensInApp() { return !TipPageProcess::helperPath().isEmpty(); }

VelmoraTipJarSettingsSection::VelmoraTipJarSettingsSection(QWidget* parent, const SupportConfig& config,
                                                           bool opensInApp)
    : QWidget(parent) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);

    auto* heading = new QLabel(tr("Support Velmora"), this);
    heading->setFont(Theme::font(12, QFont::Medium));
    QPalette headingPalette = heading->palette();
    headingPalette.setColor(QPalette::WindowText, Theme::textPrimary());
    heading->setPalette(headingPalette);
    heading->setAccessibleName(tr("Support Velmora"));
    setAccessibleRole(heading, QAccessible::Heading);
    stack->addWidget(heading);

    stack->addWidget(wrappedText(
        QStringLiteral("Optional thank-you. Nothing in the app is locked. Supports Velmora, Nimbrel, and Brisklet."),
        this));

    // Rows keep the order of the list; with no tiers the one-time tip follows the note directly.
    for (const Membership& tier : VelmoraTipJar::memberships(config)) {
        auto* row = new PlainRowButton(this);
        row->setObjectName(tier.id);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        const QString price = tier.monthlyAmount + QStringLiteral(" / month");
        line->addLayout(twoLines(row, price, tier.name));
        line->addStretch(1);
        line->addWidget(arrow(row), 0, Qt::AlignVCenter);
        // Spoken with the tier's name first, though the price is the upper line on screen: a tier
        // "Friend" at "$5" reads "Friend, $5 / month".
        row->setAccessibleName(tr("%1, %2").arg(tier.name, price));
        row->setToolTip(tier.url.toDisplayString());
        setAccessibleRole(row, QAccessible::Link);
        // The lambda needs a copy of its own: tier refers into a list that is gone once the loop
        // ends.
        const QUrl url = tier.url;
        connect(row, &QAbstractButton::clicked, this, [this, url] {
            if (openURL)
                openURL(url);
        });
        stack->addWidget(row);
    }

    auto* oneTime = new PlainRowButton(this);
    oneTime->setObjectName(QStringLiteral("one-time-tip"));
    auto* line = new QHBoxLayout(oneTime);
    line->setContentsMargins(0, 0, 0, 0);
    // The in-app row gets neither the arrow nor the link role, since its click stays in the
    // program.
    if (opensInApp) {
        line->addLayout(twoLines(oneTime, QStringLiteral("One-time tip"), tr("Opens in the app")));
        line->addStretch(1);
        oneTime->setAccessibleName(tr("One-time tip, opens in the app"));
        oneTime->setToolTip(tr("Opens in the app"));
    } else {
        line->addLayout(twoLines(oneTime, QStringLiteral("One-time tip"), tr("Opens in your browser")));
        line->addStretch(1);
        line->addWidget(arrow(oneTime), 0, Qt::AlignVCenter);
        oneTime->setAccessibleName(tr("One-time tip, opens in your browser"));
        oneTime->setToolTip(tr("Opens in your browser"));
        setAccessibleRole(oneTime, QAccessible::Link);
    }
    // Without the web engine the tip page is a link like the tiers' pages.
    const QUrl tipPage = VelmoraTipJar::tipPageURL(config);
    // The flag is captured by value, so the click matches the wording chosen above; an empty
    // callback makes the click do nothing.
    connect(oneTime, &QAbstractButton::clicked, this, [this, tipPage, opensInApp] {
        if (!opensInApp) {
            if (openURL)
                openURL(tipPage);
        } else if (onShowOneTimeTip) {
            onShowOneTimeTip();
        }
    });
    stack->addWidget(oneTime);

    stack->addWidget(wrappedText(
        QStringLiteral("Ko-fi loads only when you open a tip. Velmora does not share your app list or Guard settings."),
        this));
}
