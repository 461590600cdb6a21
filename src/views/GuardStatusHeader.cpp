/*
 * Turns the guard's state into a title, an optional count line, colours and accessible texts, and
 * shows them under a status icon. The GuardStatusTexts functions choose words and colours from
 * their arguments alone and keep no state; setState() applies the results to the labels. When
 * windows can't be hidden, it bypasses the usual title and count and shows a warning with a reason
 * instead.
 */
#include "views/GuardStatusHeader.h"

#include "theme/Theme.h"
#include "views/Accessibility.h"
#include "views/GuardStatusIcon.h"

#include <QLabel>
#include <QVBoxLayout>

// The enabled flag is tested before the active one, so a disabled guard reads "Guard Off" even if
// isGuardActive is true. Enabled but not active reads "Guard Pending".
QString GuardStatusTexts::title(bool isGuardActive, bool guardEnabled, bool sharing) {
    if (sharing) {
        if (!guardEnabled)
            return GuardStatusHeader::tr("Guard Off · Sharing");
        return isGuardActive ? GuardStatusHeader::tr("Guard On · Sharing")
                             : GuardStatusHeader::tr("Guard Pending · Sharing");
    }
    if (!guardEnabled)
        return GuardStatusHeader::tr("Guard Off");
    return isGuardActive ? GuardStatusHeader::tr("Guard On") : GuardStatusHeader::tr("Guard Pending");
}

// Visible apps take precedence over hidden ones: with 5 guarded and 2 visible the result is "2
// apps visible", and the other 3 go unmentioned. The hidden wording therefore appears only when no
// app is visible, and then gives the whole guarded count. There is no count while the guard is off
// or nothing is guarded.
std::optional<QString> GuardStatusTexts::count(bool guardEnabled, int guardedAppCount, int visibleGuardedCount) {
    if (!guardEnabled || guardedAppCount <= 0)
        return std::nullopt;
    if (visibleGuardedCount > 0) {
        if (visibleGuardedCount == 1)
            return GuardStatusHeader::tr("1 app visible");
        return GuardStatusHeader::tr("%1 apps visible").arg(visibleGuardedCount);
    }
    if (guardedAppCount == 1)
        return GuardStatusHeader::tr("1 app hidden");
    return GuardStatusHeader::tr("%1 apps hidden").arg(guardedAppCount);
}

QString GuardStatusTexts::accessibility(bool isGuardActive, bool guardEnabled, int guardedAppCount,
                                        int visibleGuardedCount, bool sharing) {
    const QString t = title(isGuardActive, guardEnabled, sharing);
    const auto c = count(guardEnabled, guardedAppCount, visibleGuardedCount);
    // Joins both parts into one sentence run, such as "Guard On. 3 apps hidden"; without a count
    // the title stands alone.
    return c ? t + QStringLiteral(". ") + *c : t;
}

QColor GuardStatusTexts::titleColour(bool isGuardActive) {
    return isGuardActive ? Theme::accent() : Theme::textSecondary();
}

// The warning colour goes with the "visible" wording of count(), so both must keep the same test
// on visibleGuardedCount.
QColor GuardStatusTexts::countColour(bool isGuardActive, bool guardEnabled, int visibleGuardedCount) {
    if (guardEnabled && visibleGuardedCount > 0)
        return Theme::withOpacity(Theme::warning(), 0.95);
    return Theme::withOpacity(Theme::textSecondary(), isGuardActive ? 0.9 : 0.8);
}

QString GuardStatusTexts::cannotHideTitle() { return GuardStatusHeader::tr("Can't hide windows on this desktop"); }

// The desktop's own reason wins; the general text is a fallback for an empty one. setState()
// doesn't call this and shows the reason it is given, so a caller that wants the fallback must
// pass this result in.
QString GuardStatusTexts::cannotHideReason(const QString& desktopReason) {
    if (!desktopReason.isEmpty())
        return desktopReason;
    return GuardStatusHeader::tr(
        "This session does not let Velmora minimise other applications' windows, so guarded apps "
        "stay visible. Log in to an X11 session to guard them.");
}

namespace {

// Changes one role in a copy of the label's palette, leaving the others as they were.
// titleColour() and countColour() read the same role back.
void setColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

}  // namespace

GuardStatusHeader::GuardStatusHeader(QWidget* parent)
    : QWidget(parent), icon_(new GuardStatusIcon(false, this)), title_(new QLabel(this)), count_(new QLabel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 20, 0, 8);
    layout->setSpacing(6);
    layout->addWidget(icon_, 0, Qt::AlignHCenter);
    title_->setFont(Theme::font(12, QFont::Medium));
    title_->setAlignment(Qt::AlignCenter);
    title_->setTextFormat(Qt::PlainText);
    layout->addWidget(title_);
    count_->setFont(Theme::font(10, QFont::Normal));
    count_->setAlignment(Qt::AlignCenter);
    // This label also shows the reason passed to setState(), so markup in it is displayed
    // literally. Wrapping and the side margins give a long reason room.
    count_->setTextFormat(Qt::PlainText);
    count_->setWordWrap(true);
    count_->setContentsMargins(18, 0, 18, 0);
    layout->addWidget(count_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Accessibility::makeLeaf(this);
    // Runs the setter once so that labels, colours and accessible texts agree before the first
    // real update.
    setState(false, false, 0, 0);
}

void GuardStatusHeader::setState(bool isGuardActive, bool guardEnabled, int guardedAppCount, int visibleGuardedCount,
                                 bool canHideWindows, const QString& cannotHideReason, bool sharing) {
    const auto count = GuardStatusTexts::count(guardEnabled, guardedAppCount, visibleGuardedCount);
    // The icon needs both conditions: an active guard that can't hide windows is drawn as
    // inactive, in step with the title below.
    icon_->setGuardActive(isGuardActive && canHideWindows);
    if (!canHideWindows) {
        // Never "Guard On" while nothing can be hidden; a count of hidden apps would be false too.
        // Said with the Guard off as well, so nobody switches it on expecting it to work.
        title_->setText(GuardStatusTexts::cannotHideTitle());
        setColour(title_, Theme::warning());
        count_->setText(cannotHideReason);
        setColour(count_, Theme::withOpacity(Theme::textSecondary(), 0.8));
        // An empty reason hides the second line, so it takes no space in the layout.
        count_->setVisible(!cannotHideReason.isEmpty());
        setAccessibleName(GuardStatusTexts::cannotHideTitle());
        setAccessibleDescription(cannotHideReason);
        return;
    }
    title_->setText(GuardStatusTexts::title(isGuardActive, guardEnabled, sharing));
    setColour(title_, GuardStatusTexts::titleColour(isGuardActive));
    count_->setText(count.value_or(QString()));
    setColour(count_, GuardStatusTexts::countColour(isGuardActive, guardEnabled, visibleGuardedCount));
    // Must be set on every update, since an earlier state may have hidden or shown the label.
    count_->setVisible(count.has_value());
    setAccessibleName(
        GuardStatusTexts::accessibility(isGuardActive, guardEnabled, guardedAppCount, visibleGuardedCount, sharing));
    // Clears the reason left by an earlier state in which windows couldn't be hidden; otherwise it
    // would still be announced.
    setAccessibleDescription(QString());
}

QString GuardStatusHeader::titleText() const { return title_->text(); }
// isVisibleTo() asks whether the label would show once the header does, so the result is right
// even before the window is on screen. A hidden label gives an empty string.
QString GuardStatusHeader::countText() const { return count_->isVisibleTo(this) ? count_->text() : QString(); }
QColor GuardStatusHeader::titleColour() const { return title_->palette().color(QPalette::WindowText); }
QColor GuardStatusHeader::countColour() const { return count_->palette().color(QPalette::WindowText); }
