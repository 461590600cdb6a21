/*
 * Builds the sheet's header and an empty area below it, then ties the life of the embedded web
 * page to the sheet's visibility. showEvent makes the page and puts it in that area, and a hide
 * that the program itself asked for deletes it. The Done button and an unused Return both end in
 * requestDismiss, which leaves the closing to the callback its presenter sets.
 */
#include "support/web/VelmoraOneTimeTipSheet.h"

#include "support/VelmoraTipJar.h"
#include "support/web/VelmoraKoFiWidgetWebView.h"
#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

VelmoraOneTimeTipSheet::VelmoraOneTimeTipSheet(QWidget* parent)
    : VelmoraOneTimeTipSheet(SupportConfig::standard(), desktopUrlOpener(), parent) {}

VelmoraOneTimeTipSheet::VelmoraOneTimeTipSheet(SupportConfig config, UrlOpener openURL, QWidget* parent)
    : QWidget(parent), config_(std::move(config)), openURL_(std::move(openURL)) {
    setMinimumSize(520, 680);
    setAccessibleName(QStringLiteral("One-time tip"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    const int padding = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    headerRow->setContentsMargins(padding + 4, padding + 4, padding + 4, padding + 4);
    headerRow->setSpacing(12);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new QLabel(QStringLiteral("One-time tip"), header);
    QFont titleFont = font();
    // QFontInfo gives the size in pixels even when the font was set in points, where
    // QFont::pixelSize() would return -1. A 15 px font gives a 21 px title.
    titleFont.setPixelSize(qRound(QFontInfo(font()).pixelSize() * 1.4));
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* subtitle = new QLabel(
        QStringLiteral("A one-time thank-you for Velmora, Nimbrel, and Brisklet. This is Ko-fi, not a membership."),
        header);
    subtitle->setWordWrap(true);
    subtitle->setFont(Theme::font(12));
    // The desktop's secondary text, as the rest of the sheet follows the desktop's style.
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    headerRow->addLayout(texts, 1);

    auto* done = new QPushButton(tr("Done"), header);
    done->setDefault(true);
    done->setToolTip(tr("Done"));
    connect(done, &QPushButton::clicked, this, &VelmoraOneTimeTipSheet::requestDismiss);
    headerRow->addWidget(done, 0, Qt::AlignTop);
    column->addWidget(header);

    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    // A plain child widget paints no background of its own, so the line shows only because it is
    // filled with the palette's Window colour set below.
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, Theme::border());
    divider->setPalette(dividerPalette);
    column->addWidget(divider);

    // Stays empty until showEvent adds the page. The stretch of 1 gives it all the height the
    // header and divider leave.
    pageArea_ = new QVBoxLayout;
    pageArea_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(pageArea_, 1);
}

VelmoraOneTimeTipSheet::~VelmoraOneTimeTipSheet() = default;

VelmoraKoFiWidgetWebView* VelmoraOneTimeTipSheet::webView() const { return webView_; }

void VelmoraOneTimeTipSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A page kept through a spontaneous hide is still here when the window returns, and is neither
    // replaced nor loaded again.
    if (webView_)
        return;
    webView_ = new VelmoraKoFiWidgetWebView(VelmoraTipJar::tipPageURL(config_), config_, openURL_, this);
    pageArea_->addWidget(webView_);
}

void VelmoraOneTimeTipSheet::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A minimised window hides the sheet spontaneously; the page stays for its return.
    if (event->spontaneous() || !webView_)
        return;
    // The QPointer turns null by itself, so webView() reports no page and the next showEvent makes
    // a new one.
    delete webView_;
}

void VelmoraOneTimeTipSheet::keyPressEvent(QKeyEvent* event) {
    // Return reaches the sheet when nothing inside (a field of the page) used it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        requestDismiss();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Calling an empty std::function throws, so a sheet without a callback ignores the request.
void VelmoraOneTimeTipSheet::requestDismiss() {
    if (dismiss)
        dismiss();
}
